#include "gui/pages/easyzvt/EasyZvtConfig.h"

#include "gui/app/PageContext.h"
#include "gui/app/Theme.h"
#include "gui/pages/easyzvt/InputParamsDatatableWidget.h"
#include "gui/pages/easyzvt/OutputParamsDatatableWidget.h"
#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/ConfirmDialogWidget.h"
#include "gui/widgets/ContentCard.h"
#include "gui/widgets/TextStyles.h"
#include "gui/widgets/ThemeColors.h"
#include "kx_easyzvt/easyzvt.h"
#include "kx_json/kx_json_qt.h"
#include "l10n/AppLocalizations.h"
#include "services/transaction/TransactionService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

using namespace kx::easyzvt;

using kx::json::toQString;

namespace {
constexpr int gap = 16;

QScrollArea* tableScroll(const QString& objectName, const QString& accessibleName)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(objectName);
    scroll->setAccessibleName(accessibleName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The card is white; so is the table on it.
    scroll->viewport()->setAutoFillBackground(false);
    // Always there, so it is drawn quietly.
    Theme::setRole(scroll->verticalScrollBar(), Theme::Role::tableScrollBar);
    return scroll;
}

// The name of the page's control that has the keyboard focus inside `container`, if any.
QString focusedName(const QWidget* container)
{
    const QWidget* focused = container ? container->focusWidget() : nullptr;
    return focused && focused->hasFocus() && container->isAncestorOf(focused) ? focused->objectName() : QString();
}

// After a rebuild the control of the same name takes the focus back, so that the keyboard stays in place.
void restoreFocus(QWidget* container, const QString& name)
{
    if (name.isEmpty())
        return;
    if (auto* control = container->findChild<QWidget*>(name); control && control->isEnabled())
        control->setFocus(Qt::OtherFocusReason);
}
} // namespace

EasyZvtConfig::EasyZvtConfig(PageContext& context, QWidget* parent)
    : QWidget(parent), _context(context), _rebuildLater(this, [this] { _reloadEasyZvtState(); }),
      _column(new QVBoxLayout(this))
{
    KxEasyzvt& easyzvt = _context.services.easyzvt;
    const AppLocalizations& texts = _context.texts;
    // Before the page listens: what these reads tell is what the page is about to show anyway.
    easyzvt.readRegInput();
    easyzvt.readRegOutput();

    _column->setContentsMargins(gap, gap, gap, gap);
    _column->setSpacing(gap);

    _tabs = new QTabWidget;
    _tabs->setObjectName(QStringLiteral("paramTabs"));
    _tabs->setDocumentMode(true);
    _tabs->tabBar()->setDrawBase(false);
    _tabs->setAccessibleName(texts.easyzvtTabInputParams() + QStringLiteral(" / ") + texts.easyzvtTabOutputParams());
    // Flat tabs underlined in the accent, by roles of the application's style sheet: a style sheet of its own
    // on the tab widget would reach every editor of the tables and make each rebuild several times slower.
    Theme::setRole(_tabs, Theme::Role::flatTabs);
    Theme::setRole(_tabs->tabBar(), Theme::Role::flatTabs);
    _ezRegInput = easyzvt.regInputCopy();
    _inputTable = new InputParamsDatatableWidget(
        {.input = _ezRegInput,
         .editable = !easyzvt.active(),
         .onChanged =
             [this](const EasyZvtField<EasyZvtRegInput>& field, const EasyZvtValue& value) {
                 // The one value edited, over what the registry holds now; tells the listeners, which brings
                 // the reload.
                 _context.services.easyzvt.updateRegInputValue(field, value);
             }},
        texts);
    _outputTable = new OutputParamsDatatableWidget(*easyzvt.regOutput(), texts);
    auto* inputScroll = tableScroll(QStringLiteral("inputScroll"), texts.easyzvtTabInputParams());
    inputScroll->setWidget(_inputTable);
    auto* outputScroll = tableScroll(QStringLiteral("outputScroll"), texts.easyzvtTabOutputParams());
    outputScroll->setWidget(_outputTable);
    for (QWidget* table : {static_cast<QWidget*>(_inputTable), static_cast<QWidget*>(_outputTable)})
        table->setAutoFillBackground(false);
    _tabs->addTab(inputScroll, texts.easyzvtTabInputParams());
    _tabs->addTab(outputScroll, texts.easyzvtTabOutputParams());
    auto* tablesCard = new ContentCard({.content = _tabs}, this);
    tablesCard->setObjectName(QStringLiteral("tablesCard"));
    _column->addWidget(tablesCard, 1);

    connect(&easyzvt, &KxEasyzvt::changed, this, [this] { _rebuildLater.request(); });
    // The queue's card jobs decide whether Start and Cancel are the page's.
    connect(&_context.services.transactions, &TransactionService::changed, this, [this] { _rebuildLater.request(); });
    easyzvt.addActivityAwareListener(this);
    _registryCheck.setInterval(registryCheckInterval);
    connect(&_registryCheck, &QTimer::timeout, this, &EasyZvtConfig::_checkRegistry);
    _rebuild();
}

void EasyZvtConfig::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    _registryCheck.start();
    // What changed while the page was hidden.
    _checkRegistry();
}

void EasyZvtConfig::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    _registryCheck.stop();
}

void EasyZvtConfig::_checkRegistry()
{
    KxEasyzvt& easyzvt = _context.services.easyzvt;
    // Each read tells the listeners, this page among them, only when the registry differs from what the
    // controller held; the registry layer reads its file only when that changed. The activity is no record
    // value: compared here.
    easyzvt.readRegInput();
    easyzvt.readRegOutput();
    if (easyzvt.active() != _ezActive || _queueOwnsEasyZvt() != _queueBusy)
        _rebuildLater.request();
}

EasyZvtConfig::~EasyZvtConfig()
{
    // The controller keeps a plain pointer to its listeners.
    _context.services.easyzvt.removeActivityAwareListener(this);
}

void EasyZvtConfig::easyzvtBecameActive()
{
    _rebuildLater.request();
    // The watch must run even when the job was started elsewhere.
    _context.services.easyzvt.notifyWhenInactive();
}

void EasyZvtConfig::easyzvtBecameInactive()
{
    _rebuildLater.request();
}

void EasyZvtConfig::reload()
{
    _reloadEasyZvtState();
}

void EasyZvtConfig::_reloadEasyZvtState()
{
    KxEasyzvt& easyzvt = _context.services.easyzvt;
    // Either read tells the listeners only when the registry differs from what the controller held: the
    // page's own notification then brings one more reload, which finds nothing new.
    easyzvt.readRegInput();
    easyzvt.readRegOutput();
    _rebuild();
}

bool EasyZvtConfig::_queueOwnsEasyZvt() const
{
    return _context.services.transactions.cardJobUnderway();
}

void EasyZvtConfig::_rebuild()
{
    const KxEasyzvt& easyzvt = _context.services.easyzvt;
    _ezInstalled = easyzvt.easyZvtInstalled();
    _ezRegInput = easyzvt.regInputCopy();
    _ezRegOutput = easyzvt.regOutput();
    _ezActive = easyzvt.active();
    _queueBusy = _queueOwnsEasyZvt();

    const QString focusInCard = focusedName(_registryCard);
    delete _registryCard;
    _registryCard = _buildRegistryCard();
    _column->insertWidget(0, _registryCard);
    _registryCard->show();
    restoreFocus(_registryCard, focusInCard);

    _inputTable->setInput(_ezRegInput, !_ezActive);
    _outputTable->setOutput(*_ezRegOutput);
}

QWidget* EasyZvtConfig::_buildRegistryCard()
{
    const AppLocalizations& texts = _context.texts;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (const QString& line : {texts.easyzvtInfoTextRegistry(), texts.easyzvtInfoTextStart()}) {
        auto* info = new QLabel(line, body);
        info->setFont(TextStyles::body());
        info->setWordWrap(true);
        column->addWidget(info);
    }
    column->addSpacing(gap);

    if (_ezActive) {
        auto* bar = new QProgressBar(body);
        bar->setObjectName(QStringLiteral("activityBar"));
        bar->setAccessibleName(texts.statusProcessRunning());
        // No range: it runs without telling how far.
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setFixedHeight(4);
        column->addWidget(bar);
        column->addSpacing(8);
    }
    if (_queueBusy) {
        auto* busy = new QLabel(texts.easyzvtBusyWithPosPayment(), body);
        busy->setObjectName(QStringLiteral("busyText"));
        busy->setFont(TextStyles::mediumTitle());
        busy->setWordWrap(true);
        column->addWidget(busy);
        column->addSpacing(8);
    }

    auto* start = new ButtonWidget({.text = _ezInstalled ? texts.buttonStart() : texts.buttonStartSimulation(),
                                    .action = [this] { _onStart(); },
                                    .enabled = !_ezActive && !_queueBusy},
                                   body);
    start->setObjectName(QStringLiteral("startButton"));
    auto* cancel = new ButtonWidget(
        {.text = texts.buttonCancel(), .action = [this] { _onCancel(); }, .enabled = _ezActive && !_queueBusy}, body);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* update = new ButtonWidget({.text = texts.buttonUpdate(),
                                     .action =
                                         [this] {
                                             // Not here: the rebuild replaces this button.
                                             _rebuildLater.request();
                                         }},
                                    body);
    update->setObjectName(QStringLiteral("updateButton"));

    auto* chip = new QLabel(_ezInstalled ? texts.statusEasyZvtInstalled() : texts.statusEasyZvtNotFound(), body);
    chip->setObjectName(QStringLiteral("installedChip"));
    chip->setProperty("chipColour", QColor::fromRgba(_ezInstalled ? ThemeColors::green : ThemeColors::danger));
    Theme::setTone(chip, _ezInstalled ? Theme::Tone::green : Theme::Tone::danger);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(start);
    row->addWidget(cancel);
    row->addWidget(update);
    row->addStretch();
    row->addWidget(chip);
    column->addLayout(row);

    auto* card = new ContentCard({.title = texts.easyzvtRegistryValues(), .content = body}, this);
    card->setObjectName(QStringLiteral("registryCard"));
    return card;
}

void EasyZvtConfig::_onStart()
{
    KxEasyzvt& easyzvt = _context.services.easyzvt;
    // The button may still show from before the queue took easyZVT.
    if (_queueOwnsEasyZvt()) {
        _context.showSnackbarMessage(_context.texts.easyzvtBusyWithPosPayment(), {});
        _rebuildLater.request();
        return;
    }
    if (easyzvt.active())
        return;
    if (!easyzvt.easyZvtInstalled()) {
        // A simulated job moves no money.
        easyzvt.start();
        return;
    }
    // The job as the registry holds it now, not as the page last showed it.
    easyzvt.readRegInput();
    _confirmStart(easyzvt.regInputCopy());
}

void EasyZvtConfig::_confirmStart(const EasyZvtRegInput& job)
{
    const AppLocalizations& texts = _context.texts;
    auto* dialog =
        new ConfirmDialogWidget({.title = texts.easyzvtConfirmStartTitle(),
                                 .lines = {texts.easyzvtConfirmStartFunction(toQString(name(job.funktion))),
                                           texts.easyzvtConfirmStartAmount(amountText(
                                               job.betrag, toQString(value(job.waehrung)), texts.localeName()))},
                                 .yes = {texts.buttonStart(), ThemeColors::green},
                                 .no = {texts.buttonCancel(), ThemeColors::accent}},
                                this);
    connect(dialog, &QDialog::finished, this, [this, job](int result) {
        if (result != QDialog::Accepted)
            return;
        KxEasyzvt& easyzvt = _context.services.easyzvt;
        if (_queueOwnsEasyZvt()) {
            _context.showSnackbarMessage(_context.texts.easyzvtBusyWithPosPayment(), {});
            return;
        }
        if (easyzvt.active())
            return;
        easyzvt.readRegInput();
        const EasyZvtRegInput now = easyzvt.regInputCopy();
        // Changed while the question was open: the answer was about another job.
        if (now.funktion != job.funktion || now.betrag != job.betrag || now.waehrung != job.waehrung) {
            _confirmStart(now);
            return;
        }
        const KxEasyzvtStart started = easyzvt.start();
        if (started.outcome == KxEasyzvtStart::Outcome::failed)
            _context.showSnackbarMessage(_context.texts.transactionServiceEasyZvtNotStarted(started.path), {});
    });
    dialog->open();
}

void EasyZvtConfig::_onCancel()
{
    // Stopping the watch under the queue's card job would leave that job running for ever.
    if (_queueOwnsEasyZvt()) {
        _context.showSnackbarMessage(_context.texts.easyzvtBusyWithPosPayment(), {});
        _rebuildLater.request();
        return;
    }
    _context.services.easyzvt.cancelNotifyWhenInactive();
}

QString EasyZvtConfig::amountText(std::int64_t cents, const QString& currency, const QString& localeName)
{
    QLocale locale(localeName);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString number = locale.toString(static_cast<double>(cents) / 100.0, 'f', 2);
    return currency.isEmpty() ? number : number + u' ' + currency;
}
