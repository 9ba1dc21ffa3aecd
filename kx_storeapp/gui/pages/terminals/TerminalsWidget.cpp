#include "pages/terminals/TerminalsWidget.h"

#include "app/PageContext.h"
#include "async/Guarded.h"
#include "l10n/AppLocalizations.h"
#include "pages/terminals/ConfirmDialogWidget.h"
#include "pages/terminals/EcTerminalFormDialogWidget.h"
#include "pages/terminals/PortFormDialogWidget.h"
#include "pages/terminals/TerminalListTileWidget.h"
#include "services/http/HttpService.h"
#include "services/terminal/EcTerminalService.h"
#include "services/transaction/TransactionService.h"
#include "transaction/TransactionStartResponse.h"
#include "widgets/ButtonWidget.h"
#include "widgets/ContentCard.h"
#include "widgets/EntryList.h"
#include "widgets/TextStyles.h"
#include "widgets/ThemeColors.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
constexpr int gap = 16;
} // namespace

TerminalsWidget::TerminalsWidget(PageContext& context, QWidget* parent)
    : QWidget(parent), _context(context), _rebuildLater(this, [this] { _rebuild(); }), _column(new QVBoxLayout(this))
{
    _column->setContentsMargins(0, 0, 0, 0);
    connect(&_context.services.terminals, &EcTerminalService::changed, this, [this] { _rebuildLater.request(); });
    _rebuild();
}

void TerminalsWidget::_rebuild()
{
    int scrolled = 0;
    if (_content) {
        if (auto* list = _content->findChild<QScrollArea*>(QStringLiteral("terminalList")))
            scrolled = list->verticalScrollBar()->value();
        delete _content;
    }
    _content = new QWidget(this);
    auto* cards = new QVBoxLayout(_content);
    cards->setContentsMargins(gap, gap, gap, gap);
    cards->setSpacing(gap);
    cards->addWidget(_buildInfoCard(_content));
    cards->addWidget(_buildListCard(_content), 1);
    _column->addWidget(_content);
    // Shown now rather than from the event loop, so that the page never lacks its content.
    _content->show();
    if (auto* list = _content->findChild<QScrollArea*>(QStringLiteral("terminalList"))) {
        // The list is laid out once shown; only then can it take the old position.
        QMetaObject::invokeMethod(
            list, [list, scrolled] { list->verticalScrollBar()->setValue(scrolled); }, Qt::QueuedConnection);
    }
}

QWidget* TerminalsWidget::_buildInfoCard(QWidget* parent)
{
    const AppLocalizations& texts = _context.texts;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(gap);
    auto* info = new QLabel(texts.terminalsInfoTextMultiple() + u'\n' + texts.terminalsInfoTextCreateEach() + u'\n' +
                                texts.terminalsInfoTextLink(),
                            body);
    info->setObjectName(QStringLiteral("infoText"));
    info->setFont(TextStyles::body());
    info->setWordWrap(true);
    column->addWidget(info);

    // Until the list is read, a new terminal could be lost to the load.
    const bool loaded = _context.services.terminals.isLoaded();
    auto* create = new ButtonWidget(
        {.text = texts.buttonTerminalCreateNew(), .action = [this] { _openCreateForm(); }, .enabled = loaded}, body);
    create->setObjectName(QStringLiteral("createTerminalButton"));
    auto* port = new ButtonWidget({.text = texts.buttonSetPort(), .action = [this] { _openPortDialog(); }}, body);
    port->setObjectName(QStringLiteral("setPortButton"));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(create);
    buttons->addWidget(port);
    buttons->addStretch();
    column->addLayout(buttons);
    return new ContentCard({.title = texts.drawerTerminals(), .content = body}, parent);
}

QWidget* TerminalsWidget::_buildListCard(QWidget* parent)
{
    const std::vector<EcTerminal> terminals = _context.services.terminals.allTerminals();
    if (terminals.empty()) {
        auto* none = new QLabel(_context.texts.terminalsNoneCreatedYet());
        none->setObjectName(QStringLiteral("noTerminalsText"));
        none->setFont(TextStyles::body());
        none->setAlignment(Qt::AlignCenter);
        none->setWordWrap(true);
        return new ContentCard({.content = none}, parent);
    }

    auto* entries = new QWidget;
    auto* column = new QVBoxLayout(entries);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const bool loaded = _context.services.terminals.isLoaded();
    for (std::size_t index = 0; index < terminals.size(); ++index) {
        if (index > 0)
            column->addWidget(EntryList::divider(entries));
        column->addWidget(
            new TerminalListTileWidget(_context,
                                       {.terminal = terminals[index],
                                        .editable = loaded,
                                        .onTest = [this](const EcTerminal& terminal) { _confirmTest(terminal); },
                                        .onEdit = [this](const EcTerminal& terminal) { _openEditForm(terminal); },
                                        .onDelete = [this](const EcTerminal& terminal) { _confirmDelete(terminal); }},
                                       entries));
    }
    column->addStretch();

    return EntryList::card(entries, QStringLiteral("terminalList"), _context.texts.drawerTerminals(), parent);
}

void TerminalsWidget::_openCreateForm()
{
    const AppLocalizations& texts = _context.texts;
    auto* form = new EcTerminalFormDialogWidget(
        {.title = texts.terminalsCreateNewTitle(),
         .confirmText = texts.buttonTerminalCreate(),
         .texts = texts,
         .terminal = _context.services.terminals.createNewTerminal(texts.terminalsNewTerminalName().toStdString())},
        this);
    connect(form, &QDialog::finished, this, [this, form](int result) {
        EcTerminal terminal = form->terminal();
        if (result != QDialog::Accepted || !terminal.valid())
            return;
        _save(terminal, _context.texts.snackbarMessageTerminalCreated(QString::fromStdString(terminal.name)));
    });
    form->open();
}

void TerminalsWidget::_openEditForm(const EcTerminal& terminal)
{
    const AppLocalizations& texts = _context.texts;
    // Through the full JSON form, password included: the dialog must not share anything with the list.
    auto* form = new EcTerminalFormDialogWidget({.title = texts.terminalsEditFormTitle(),
                                                 .confirmText = texts.buttonSaveChanges(),
                                                 .texts = texts,
                                                 .terminal = EcTerminal::fromJson(terminal.toJson())},
                                                this);
    connect(form, &QDialog::finished, this, [this, form](int result) {
        EcTerminal edited = form->terminal();
        if (result != QDialog::Accepted || !edited.valid())
            return;
        _save(edited, _context.texts.snackbarMessageChangesSaved(QString::fromStdString(edited.name)));
    });
    form->open();
}

QCoro::Task<> TerminalsWidget::_save(EcTerminal terminal, QString savedMessage)
{
    _context.services.terminals.saveTerminal(terminal);
    auto saving = kx::async::guarded(this, _context.services.terminals.passwordSaved(terminal.terminalId));
    const std::optional<SecureStore::WriteResult> saved = co_await saving;
    if (!saved)
        co_return;
    // Saved, but its password only for this session: the terminal would come back without it.
    _context.showSnackbarMessage(*saved == SecureStore::WriteResult::stored
                                     ? savedMessage
                                     : _context.texts.snackbarMessagePasswordKeptUntilExit(),
                                 {});
}

void TerminalsWidget::_confirmDelete(const EcTerminal& terminal)
{
    const AppLocalizations& texts = _context.texts;
    const QString name = QString::fromStdString(terminal.name);
    auto* dialog = new ConfirmDialogWidget({.title = texts.terminalsConfirmDelete(),
                                            .lines = {texts.terminalsTerminal(name)},
                                            .yes = {texts.buttonDelete(), ThemeColors::danger},
                                            .no = {texts.buttonCancel(), ThemeColors::accent},
                                            .yesFirst = true},
                                           this);
    connect(dialog, &QDialog::finished, this, [this, terminal, name](int result) {
        if (result != QDialog::Accepted)
            return;
        _context.services.terminals.deleteTerminal(terminal);
        _context.showSnackbarMessage(_context.texts.snackbarMessageTerminalDeleted(name), {});
    });
    dialog->open();
}

void TerminalsWidget::_confirmTest(const EcTerminal& terminal)
{
    const AppLocalizations& texts = _context.texts;
    const QString name = QString::fromStdString(terminal.name);
    auto* dialog = new ConfirmDialogWidget({.title = texts.terminalsTestTitle(),
                                            .lines = {texts.terminalsTestDescription(), texts.terminalsTerminal(name)},
                                            .yes = {texts.buttonProceed(), ThemeColors::green},
                                            .no = {texts.buttonCancel(), ThemeColors::accent}},
                                           this);
    connect(dialog, &QDialog::finished, this, [this, terminalId = terminal.terminalId, name](int result) {
        if (result != QDialog::Accepted)
            return;
        const TransactionStartResponse response = _context.services.transactions.queueTestTransaction(terminalId);
        _context.showSnackbarMessage(response.status == TransactionStartStatus::success
                                         ? _context.texts.snackbarMessageTestPaymentDone(name)
                                         : QString::fromStdString(response.message),
                                     {});
    });
    dialog->open();
}

void TerminalsWidget::_openPortDialog()
{
    auto* dialog = new PortFormDialogWidget({.texts = _context.texts,
                                             .configuredPort = _context.services.http.port(),
                                             .acceptsOtherComputers = _context.services.http.acceptsOtherComputers()},
                                            this);
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        if (result == QDialog::Accepted && dialog->canApply())
            _setPort(dialog->port(), dialog->acceptsOtherComputers());
    });
    dialog->open();
}

QCoro::Task<> TerminalsWidget::_setPort(int port, bool acceptOtherComputers)
{
    auto setting = kx::async::guarded(this, _context.services.http.setListening(port, acceptOtherComputers));
    const std::optional<bool> taken = co_await setting;
    if (!taken)
        co_return;
    _context.showSnackbarMessage(
        *taken ? _context.texts.snackbarMessagePortSet(port) : _context.texts.snackbarMessagePortNotSet(port), {});
}
