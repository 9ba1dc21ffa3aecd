/*
 * Builds the page's two cards from what the services hold at that moment and turns clicks into
 * dialogs whose accepted result goes back to a service. The terminal service's change signal leads
 * to a rebuild, so the handlers here leave the tiles alone. Creating and editing share one form
 * and end in _save(), while the port dialog ends in _setPort(). Those two are coroutines that wait
 * for the service under a guard bound to the page and then report in a snackbar. Deleting and
 * testing ask a question first and act in its callback.
 */
#include "gui/pages/terminals/TerminalsWidget.h"

#include "async/Guarded.h"
#include "entities/transaction/TransactionStartResponse.h"
#include "gui/app/PageContext.h"
#include "gui/pages/terminals/EcTerminalFormDialogWidget.h"
#include "gui/pages/terminals/PortFormDialogWidget.h"
#include "gui/pages/terminals/TerminalListTileWidget.h"
#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/ConfirmDialogWidget.h"
#include "gui/widgets/ContentCard.h"
#include "gui/widgets/ThemeColors.h"
#include "l10n/AppLocalizations.h"
#include "services/http/HttpService.h"
#include "services/terminal/EcTerminalService.h"
#include "services/transaction/TransactionService.h"

#include <QHBoxLayout>

TerminalsWidget::TerminalsWidget(PageContext& context, QWidget* parent)
    : EntryListPage(QStringLiteral("terminalList"), parent), _context(context)
{
    // The page is the connection's context object, so the connection ends with the page and the
    // lambda cannot run on a destroyed one.
    connect(&_context.services.terminals, &EcTerminalService::changed, this, [this] { rebuildLater(); });
    // A virtual call from the base constructor would not reach this class's card builders, and
    // _context is not bound until the base is built, so the first build starts here.
    rebuild();
}

QWidget* TerminalsWidget::buildTopCard(QWidget* parent)
{
    const AppLocalizations& texts = _context.texts;
    const TopCardBody body = topCardBody(texts.terminalsInfoTextMultiple() + u'\n' +
                                         texts.terminalsInfoTextCreateEach() + u'\n' + texts.terminalsInfoTextLink());
    // Until the list is read, a new terminal could be lost to the load.
    const bool loaded = _context.services.terminals.isLoaded();
    // The enabled state is fixed when the card is built, so it takes another build to change it.
    // The port button has no such condition, as it works on the HTTP service and not on the list.
    auto* create = new ButtonWidget(
        {.text = texts.buttonTerminalCreateNew(), .action = [this] { _openForm(nullptr); }, .enabled = loaded},
        body.widget);
    create->setObjectName(QStringLiteral("createTerminalButton"));
    auto* port =
        new ButtonWidget({.text = texts.buttonSetPort(), .action = [this] { _openPortDialog(); }}, body.widget);
    port->setObjectName(QStringLiteral("setPortButton"));
    QHBoxLayout* buttons = row();
    buttons->addWidget(create);
    buttons->addWidget(port);
    // Takes up the spare width, which keeps both buttons together at the start of the row.
    buttons->addStretch();
    body.column->addLayout(buttons);
    return new ContentCard({.title = texts.drawerTerminals(), .content = body.widget}, parent);
}

QWidget* TerminalsWidget::buildListCard(QWidget* parent)
{
    const std::vector<EcTerminal> terminals = _context.services.terminals.allTerminals();
    const bool loaded = _context.services.terminals.isLoaded();
    // The entry builder holds the local vector by reference, so it may run only while this call
    // lasts. The tile's callbacks outlive it and therefore capture just the page, getting their
    // terminal as an argument.
    return listCard(
        terminals.size(),
        [this, &terminals, loaded](std::size_t index, QWidget* entries) {
            return new TerminalListTileWidget(
                _context,
                {.terminal = terminals[index],
                 .editable = loaded,
                 .onTest = [this](const EcTerminal& terminal) { _confirmTest(terminal); },
                 .onEdit = [this](const EcTerminal& terminal) { _openForm(&terminal); },
                 .onDelete = [this](const EcTerminal& terminal) { _confirmDelete(terminal); }},
                entries);
        },
        _context.texts.drawerTerminals(), _context.texts.terminalsNoneCreatedYet(), QStringLiteral("noTerminalsText"),
        parent);
}

// `stored` is read only before this returns. The callback keeps a flag instead of the pointer, so
// the list may be rebuilt while the dialog is open.
void TerminalsWidget::_openForm(const EcTerminal* stored)
{
    const AppLocalizations& texts = _context.texts;
    // An edit goes through the full JSON form, password included: the dialog must not share anything with the list.
    EcTerminal edited =
        stored ? EcTerminal::fromJson(stored->toJson())
               : _context.services.terminals.createNewTerminal(texts.terminalsNewTerminalName().toStdString());
    auto* form = new EcTerminalFormDialogWidget(
        {stored ? texts.terminalsEditFormTitle() : texts.terminalsCreateNewTitle(),
         stored ? texts.buttonSaveChanges() : texts.buttonTerminalCreate(), texts, std::move(edited)},
        this);
    FormDialog::openThen(form, this, [this, create = !stored](const EcTerminalFormDialogWidget& accepted) {
        const EcTerminal& terminal = accepted.edited();
        // Acceptance alone does not save: an invalid terminal is dropped here without a message.
        if (!terminal.valid())
            return;
        const QString name = QString::fromStdString(terminal.name);
        _save(terminal, create ? _context.texts.snackbarMessageTerminalCreated(name)
                               : _context.texts.snackbarMessageChangesSaved(name));
    });
}

// Both parameters are taken by value because the coroutine goes on after its caller has returned,
// when the form that held the terminal may be gone.
QCoro::Task<> TerminalsWidget::_save(EcTerminal terminal, QString savedMessage)
{
    // The terminal is saved before its password is asked about under the same id, so that the
    // answer concerns this save.
    _context.services.terminals.saveTerminal(terminal);
    auto saving = kx::async::guarded(this, _context.services.terminals.passwordSaved(terminal.terminalId));
    // An empty result means there is no answer to report. The return comes before _context is
    // touched, since the page it belongs to may no longer exist.
    const std::optional<SecureStore::WriteResult> saved = co_await saving;
    if (!saved)
        co_return;
    // Saved, but its password only for this session: the terminal would come back without it.
    _context.showSnackbarMessage(*saved == SecureStore::WriteResult::stored
                                     ? savedMessage
                                     : _context.texts.snackbarMessagePasswordKeptUntilExit(),
                                 {});
}

// The reference belongs to the caller, while the answer comes later, so the callback keeps its own
// copies of the terminal and its name.
void TerminalsWidget::_confirmDelete(const EcTerminal& terminal)
{
    const AppLocalizations& texts = _context.texts;
    const QString name = QString::fromStdString(terminal.name);
    ConfirmDialogWidget::ask(
        ConfirmDialogWidget::deleteQuestion(texts, texts.terminalsConfirmDelete(), {texts.terminalsTerminal(name)}),
        this, [this, terminal, name] {
            _context.services.terminals.deleteTerminal(terminal);
            _context.showSnackbarMessage(_context.texts.snackbarMessageTerminalDeleted(name), {});
        });
}

void TerminalsWidget::_confirmTest(const EcTerminal& terminal)
{
    const AppLocalizations& texts = _context.texts;
    const QString name = QString::fromStdString(terminal.name);
    ConfirmDialogWidget::ask({.title = texts.terminalsTestTitle(),
                              .lines = {texts.terminalsTestDescription(), texts.terminalsTerminal(name)},
                              .yes = {texts.buttonProceed(), ThemeColors::green},
                              .no = {texts.buttonCancel(), ThemeColors::accent}},
                             this, [this, terminalId = terminal.terminalId, name] {
                                 // The response is the call's return value, so nothing is awaited
                                 // here. On success the page's own text names the terminal; any
                                 // other status shows the message that came with the response.
                                 const TransactionStartResponse response =
                                     _context.services.transactions.queueTestTransaction(terminalId);
                                 _context.showSnackbarMessage(response.status == TransactionStartStatus::success
                                                                  ? _context.texts.snackbarMessageTestPaymentDone(name)
                                                                  : QString::fromStdString(response.message),
                                                              {});
                             });
}

void TerminalsWidget::_openPortDialog()
{
    auto* dialog = new PortFormDialogWidget({.texts = _context.texts,
                                             .configuredPort = _context.services.http.port(),
                                             .acceptsOtherComputers = _context.services.http.acceptsOtherComputers()},
                                            this);
    // The values are read while the dialog is reporting its end and passed on by value, so
    // _setPort() does not depend on the dialog. Closing it any other way than by accepting leaves
    // the service as it was.
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        if (result == QDialog::Accepted && dialog->canApply())
            _setPort(dialog->port(), dialog->acceptsOtherComputers());
    });
    dialog->open();
}

QCoro::Task<> TerminalsWidget::_setPort(int port, bool acceptOtherComputers)
{
    auto setting = kx::async::guarded(this, _context.services.http.setListening(port, acceptOtherComputers));
    // Two answers in one: the optional tells whether there is a result at all, the bool inside
    // whether the port was taken. Testing the optional alone would report a refused port as set.
    const std::optional<bool> taken = co_await setting;
    if (!taken)
        co_return;
    _context.showSnackbarMessage(
        *taken ? _context.texts.snackbarMessagePortSet(port) : _context.texts.snackbarMessagePortNotSet(port), {});
}
