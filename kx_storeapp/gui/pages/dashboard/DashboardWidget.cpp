/*
 * Builds and refreshes the dashboard page: three status cards above two tabs with the easyZVT and
 * CashGuard transaction lists. Service signals do not write to the widgets themselves. They
 * request one of four rebuilds (cards, lists, changed rows, POS text), and its callback reads the
 * current state from the services again, so a signal only has to say that something changed. A
 * card rebuild also redoes the POS text. A timer turns the gear of pending rows and is started
 * only when the page is visible and the shown list has such a row in view.
 */
#include "gui/pages/dashboard/DashboardWidget.h"

#include "gui/app/Theme.h"
#include "gui/pages/dashboard/StatusColours.h"
#include "gui/pages/dashboard/TransactionListModel.h"
#include "gui/pages/dashboard/TransactionListView.h"
#include "gui/pages/dashboard/TransactionRowDelegate.h"
#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/ConfirmDialogWidget.h"
#include "gui/widgets/ContentCard.h"
#include "gui/widgets/DecoratedCard.h"
#include "gui/widgets/TextStyles.h"
#include "gui/widgets/ThemeColors.h"
#include "kx_easyzvt/easyzvt.h"
#include "kx_storage_repository/KxStorageRepository.h"
#include "kx_storage_repository/SettingKeys.h"
#include "l10n/AppLocalizations.h"
#include "services/cashguard/CashGuardService.h"
#include "services/display/CustomerDisplayService.h"
#include "services/http/HttpService.h"
#include "services/terminal/EcTerminalService.h"
#include "services/transaction/TransactionService.h"

#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int cardMargin = 8;
// One turn takes 2000 ms and is redrawn every 40 ms, which gives 50 frames of 7.2 degrees each.
constexpr int gearTurnMs = 2000;
constexpr int gearFrameMs = 40;

// EUR leaves the switch and shares the last return with values outside the enumeration. With no
// default branch, a compiler that checks switches can report an enumerator added later.
QString currencySymbol(kx::easyzvt::EasyZvtWaehrung currency)
{
    switch (currency) {
    case kx::easyzvt::EasyZvtWaehrung::CHF:
        return u"CHF"_s;
    case kx::easyzvt::EasyZvtWaehrung::PLN:
        return u"zł"_s;
    case kx::easyzvt::EasyZvtWaehrung::EUR:
        break;
    }
    return u"€"_s;
}
} // namespace

// The body runs in a fixed order: widgets and models first, then the stored tab, the timer and the
// service connections, and last a direct first refresh. The refresh functions use the labels,
// cards and models without null checks, so all of these must exist before the first refresh runs.
DashboardWidget::DashboardWidget(PageContext& context, QWidget* parent)
    : QWidget(parent), _context(context), _cardsRebuild(this, [this] { _refreshCards(); }),
      _listsRebuild(this, [this] { _refreshLists(); }), _rowsRebuild(this, [this] { _refreshChangedRows(); }),
      _posCallRebuild(this, [this] { _refreshPosText(); })
{
    const AppLocalizations& texts = _context.texts;
    Services& services = _context.services;

    // _statusCard also sets the label member passed as its third argument. _refreshCards and
    // _refreshPosText later write to that label.
    _easyZvtCard =
        _statusCard(u"easyZvtCard"_s, u"easyZVT"_s, _easyZvtText, texts.cgButtonConfig(), AppRoute::easyzvtconf);
    _resetEasyZvtButton = new ButtonWidget({.text = texts.dashboardEasyZvtResetState(),
                                            .action = [this] { _confirmEasyZvtReset(); },
                                            .background = ThemeColors::danger});
    _resetEasyZvtButton->setObjectName(u"resetEasyZvtButton"_s);
    // Hidden until _refreshCards finds the easyZVT activity stale; that refresh alone decides
    // whether the button shows.
    _resetEasyZvtButton->setVisible(false);
    if (auto* footer = _easyZvtCard->findChild<QWidget*>(u"cardFooter"_s))
        static_cast<QHBoxLayout*>(footer->layout())->insertWidget(1, _resetEasyZvtButton);
    // The reset button above went in at index 1, between the configuration button at index 0 and
    // the stretch that _statusCard puts behind it, so both buttons sit together on the left. The
    // cast holds because _statusCard gives the footer a QHBoxLayout.
    _cashGuardCard =
        _statusCard(u"cashGuardCard"_s, u"CashGuard"_s, _cashGuardText, texts.cgButtonConfig(), AppRoute::cashguard);
    _posCard = _statusCard(u"posCard"_s, u"POS"_s, _posText, texts.buttonManageTerminals(), AppRoute::terminals);
    auto* cards = new QHBoxLayout;
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(0);
    for (DecoratedCard* card : {_easyZvtCard, _cashGuardCard, _posCard})
        cards->addWidget(card, 1);

    // Both models belong to the page, not to the views that show them.
    _ezModel = new TransactionListModel(texts, this);
    _cgModel = new TransactionListModel(texts, this);
    _tabs = new QTabWidget;
    _tabs->setObjectName(u"transactionTabs"_s);
    _tabs->setDocumentMode(true);
    _tabs->tabBar()->setDrawBase(false);
    // Flat tabs underlined in the accent, and a quiet scroll bar that stays in place with few rows.
    Theme::setRole(_tabs, Theme::Role::flatTabs);
    Theme::setRole(_tabs->tabBar(), Theme::Role::flatTabs);
    _ezList = _transactionList(u"ezTransactionList"_s, _ezModel);
    _cgList = _transactionList(u"cgTransactionList"_s, _cgModel);
    _ezList->setAccessibleName(texts.easyZvtTransactions());
    _cgList->setAccessibleName(texts.cgPayments());
    _tabs->setAccessibleName(texts.easyZvtTransactions() + u" / "_s + texts.cgPayments());
    // The order of the tabs is relied on elsewhere: _shownList and _updateTabTitles take index 0
    // for easyZVT and index 1 for CashGuard. The titles stay empty here and get their text and row
    // count from _updateTabTitles during the first _refreshLists.
    _tabs->addTab(_ezList, QString());
    _tabs->addTab(_cgList, QString());
    auto* transactions =
        new ContentCard({.content = _tabs, .margin = QMargins(cardMargin, cardMargin, cardMargin, cardMargin)});
    transactions->setObjectName(u"transactionsCard"_s);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(cardMargin, cardMargin, cardMargin, cardMargin);
    column->setSpacing(0);
    column->addLayout(cards);
    column->addWidget(transactions, 1);

    // A stored index out of range (an older or edited file) must still give a page.
    const qint64 storedTab = services.storage.initAndGet(settings::dashboardTabIndex);
    // With two tabs the range is 0 to 1, so a stored 7 opens tab 1 and a stored -3 opens tab 0.
    // The clamp works on the 64-bit value before the cast, so a huge number cannot wrap into a
    // valid-looking index.
    _tabs->setCurrentIndex(static_cast<int>(std::clamp<qint64>(storedTab, 0, _tabs->count() - 1)));
    // Connected only after the stored tab is restored. Otherwise restoring it would write the
    // setting back and call _updateGearTick, which uses the timer created just below.
    connect(_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        (void)_context.services.storage.set(settings::dashboardTabIndex, static_cast<qint64>(index));
        _updateGearTick();
    });

    _gearTick = new QTimer(this);
    _gearTick->setObjectName(u"gearTick"_s);
    _gearTick->setInterval(gearFrameMs);
    connect(_gearTick, &QTimer::timeout, this, &DashboardWidget::_onGearTick);
    // The gear's angle is taken from this clock and not from counted ticks. Late or dropped ticks
    // make the motion coarser but do not slow it down.
    _gearClock.start();

    // The state _onHttpChanged compares with to tell a start or stop of the interface from an
    // answered request.
    _httpRunning = services.http.isRunning();
    connect(&services.easyzvt, &KxEasyzvt::changed, this, [this] { _cardsRebuild.request(); });
    connect(&services.http, &HttpService::changed, this, &DashboardWidget::_onHttpChanged);
    connect(&services.terminals, &EcTerminalService::changed, this, [this] { _cardsRebuild.request(); });
    connect(&services.customerDisplay, &CustomerDisplayService::changed, this, [this] { _cardsRebuild.request(); });
    connect(&services.cashGuard, &CashGuardService::changed, this, [this] { _cardsRebuild.request(); });
    connect(&services.cashGuard, &CashGuardService::devicesLoaded, this, [this] { _cardsRebuild.request(); });
    connect(&services.transactions, &TransactionService::changed, this, [this] {
        // The easyZVT card shows the queue's processing state; the lists are merged only when a transaction
        // joined them or they were read anew.
        _cardsRebuild.request();
        // _refreshLists stores the revision it has merged. While the revision is unchanged, a
        // signal from the queue refreshes the cards and leaves both lists alone.
        if (_shownListRevision != _context.services.transactions.listRevision())
            _listsRebuild.request();
    });
    connect(&services.transactions, &TransactionService::transactionChanged, this,
            [this](const std::string& transactionId) {
                // The ids pile up here until the rebuild runs, and _refreshChangedRows takes them
                // all in one go.
                _changedTransactionIds.insert(transactionId);
                _rowsRebuild.request();
            });
    services.easyzvt.addActivityAwareListener(this);

    // The subscription is held in a member, and its reports reach the card by way of
    // _cashGuardStatus. Only the colour comes from it; the number of devices is read elsewhere.
    _cashGuardSummary = services.cashGuard.monitorServiceStatus();
    connect(_cashGuardSummary.get(), &CashGuardServiceStatusSubscription::statusChanged, this,
            [this](const CashGuardServiceStatus& status) {
                _cashGuardStatus = status.highestStatus();
                _cardsRebuild.request();
            });

    // Called directly, so the page has its content when the constructor returns. The cards go
    // first because that refresh also gives both models their locale and currency symbol before
    // the lists are filled.
    _refreshCards();
    _refreshLists();
}

DashboardWidget::~DashboardWidget()
{
    // The controller keeps a plain pointer to its listeners.
    _context.services.easyzvt.removeActivityAwareListener(this);
    // The children are torn down after this part of the page is gone: nothing they send on the way may
    // reach it.
    for (QObject* source : std::initializer_list<QObject*>{_tabs, _ezModel, _cgModel, _ezList->verticalScrollBar(),
                                                           _cgList->verticalScrollBar()})
        source->disconnect(this);
    // An event filter is not a signal connection, so the disconnect calls above leave it in place
    // and it has to be taken off separately.
    _ezList->viewport()->removeEventFilter(this);
    _cgList->viewport()->removeEventFilter(this);
}

// Neither this call nor its counterpart below passes on which state was entered. _refreshCards
// asks active() itself, so quick changes back and forth still end in the current state.
void DashboardWidget::easyzvtBecameActive()
{
    _cardsRebuild.request();
}

void DashboardWidget::easyzvtBecameInactive()
{
    _cardsRebuild.request();
}

// Picks the colour of the CashGuard card. The three payment states share one colour, so the card
// stays the same when a payment goes from ongoing to its result. A missing status looks the same
// as an unknown one.
QRgb DashboardWidget::cashGuardColour(std::optional<CashGuardDeviceStatus> highestStatus)
{
    if (!highestStatus)
        return StatusColours::noInformation;
    switch (*highestStatus) {
    case CashGuardDeviceStatus::serverOffline:
        return StatusColours::unusable;
    case CashGuardDeviceStatus::deviceReady:
        return StatusColours::ready;
    case CashGuardDeviceStatus::paymentOngoing:
    case CashGuardDeviceStatus::paymentSuccess:
    case CashGuardDeviceStatus::paymentFail:
        return StatusColours::busy;
    case CashGuardDeviceStatus::unknown:
    case CashGuardDeviceStatus::deviceFail:
    case CashGuardDeviceStatus::deviceLoggedOut:
        break;
    }
    return StatusColours::noInformation;
}

// Gives the locale for times and amounts. The country is added only when the texts are in the
// chosen language: texts "de" with the setting de/AT give "de_AT". If the texts are "en" with the
// same setting, the result is plain "en", because joining the two would make "en_AT", a pair
// nobody chose.
QLocale DashboardWidget::windowLocale(const AppLocalizations& texts, AppLanguage language)
{
    const QString languageCode = texts.localeName();
    if (languageCode ==
        QString::fromUtf8(language.languageCode().data(), static_cast<qsizetype>(language.languageCode().size())))
        return QLocale(
            languageCode + u'_' +
            QString::fromUtf8(language.countryCode().data(), static_cast<qsizetype>(language.countryCode().size())));
    return QLocale(languageCode);
}

// Builds one card and hands its label back through the text reference, so later refreshes can
// reach it without searching the card. The colour set here is a placeholder until _refreshCards
// runs.
DecoratedCard* DashboardWidget::_statusCard(const QString& objectName, const QString& title, QLabel*& text,
                                            const QString& buttonText, AppRoute route)
{
    text = new QLabel;
    text->setObjectName(u"statusText"_s);
    // What a browser sends as its origin is shown, never followed.
    text->setTextFormat(Qt::PlainText);
    text->setFont(TextStyles::body());
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* footer = new QWidget;
    // The constructor looks the footer up by this name to add the reset button, so the two strings
    // must stay equal.
    footer->setObjectName(u"cardFooter"_s);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new ButtonWidget({.text = buttonText, .action = [this, route] { _context.navigate(route); }}));
    row->addStretch(1);

    auto* card = new DecoratedCard({.title = title,
                                    .statusColour = StatusColours::noInformation,
                                    .margin = QMargins(cardMargin, cardMargin, cardMargin, cardMargin),
                                    .content = text,
                                    .footer = footer});
    card->setObjectName(objectName);
    return card;
}

void DashboardWidget::_confirmEasyZvtReset()
{
    const AppLocalizations& texts = _context.texts;
    auto* dialog = new ConfirmDialogWidget({.title = texts.dashboardEasyZvtResetConfirmTitle(),
                                            .lines = {texts.dashboardEasyZvtResetConfirmText()},
                                            .yes = {texts.dashboardEasyZvtResetState(), ThemeColors::danger},
                                            .no = {texts.buttonCancel(), ThemeColors::accent},
                                            .yesFirst = false},
                                           this);
    dialog->setObjectName(u"resetEasyZvtDialog"_s);
    // The page is the context object of this connection, so an answer that arrives after the page
    // is gone does not run the lambda.
    connect(dialog, &QDialog::finished, this, [this](int result) {
        // Asked again: easyZVT may have come back while the question was open.
        if (result == QDialog::Accepted && _context.services.easyzvt.activityStale())
            _context.services.easyzvt.resetActivity();
    });
    // open() returns at once and does not wait for the answer, which is why the reset is done in
    // the finished handler and the rest of the page keeps refreshing meanwhile.
    dialog->open();
}

// Builds one list view and ties it to the gear timer. What can bring a pending row into view or
// take it out, such as a row change or scrolling, calls _updateGearTick.
QListView* DashboardWidget::_transactionList(const QString& objectName, TransactionListModel* model)
{
    auto* list = new TransactionListView;
    list->setObjectName(objectName);
    list->setModel(model);
    // The delegate asks for the angle through this function: 500 ms into a turn gives 90 degrees,
    // and at 2000 ms the remainder is 0 and the turn starts again. Both lists read the same clock,
    // so their gears are in step.
    list->setItemDelegate(new TransactionRowDelegate(
        [this] { return static_cast<qreal>(_gearClock.elapsed() % gearTurnMs) * 360.0 / gearTurnMs; }, list));
    // _visibleRows divides the scroll value by the row height and therefore needs it in pixels.
    // With scrolling per item the value would count rows and the result would be wrong.
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Theme::setRole(list->verticalScrollBar(), Theme::Role::tableScrollBar);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setFrameShape(QFrame::NoFrame);
    list->setMouseTracking(true);
    // A taller or shorter viewport shows other rows even if the scroll value stays the same, so
    // eventFilter watches for its resize.
    list->viewport()->installEventFilter(this);

    const auto gear = [this] { _updateGearTick(); };
    connect(model, &QAbstractItemModel::rowsInserted, this, gear);
    connect(model, &QAbstractItemModel::rowsRemoved, this, gear);
    connect(model, &QAbstractItemModel::rowsMoved, this, gear);
    connect(model, &QAbstractItemModel::dataChanged, this, gear);
    connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, gear);
    connect(list->verticalScrollBar(), &QScrollBar::rangeChanged, this, gear);
    return list;
}

// Reads the state anew from the services and may be called at any time after construction. For
// easyZVT the first matching case wins, from the most urgent down: stale, overdue, running,
// installed, not installed. A start that is overdue while easyZVT also counts as active therefore
// shows the overdue text with its seconds.
void DashboardWidget::_refreshCards()
{
    const AppLocalizations& texts = _context.texts;
    Services& services = _context.services;

    const std::optional<std::chrono::seconds> overdue = services.easyzvt.overdueStart();
    _resetEasyZvtButton->setVisible(services.easyzvt.activityStale());
    if (services.easyzvt.activityStale()) {
        _easyZvtText->setText(texts.dashboardEasyZvtActivityStale());
        _easyZvtCard->setStatusColour(StatusColours::unusable);
    } else if (overdue) {
        _easyZvtText->setText(texts.dashboardEasyZvtStartOverdue(overdue->count()));
        _easyZvtCard->setStatusColour(StatusColours::busy);
    } else if (services.easyzvt.active() || services.transactions.processingMutex()) {
        // Also reached when easyZVT reports no activity but the transaction queue is still
        // processing.
        _easyZvtText->setText(texts.statusProcessRunning());
        _easyZvtCard->setStatusColour(StatusColours::busy);
    } else if (services.easyzvt.easyZvtInstalled()) {
        _easyZvtText->setText(texts.statusReady());
        _easyZvtCard->setStatusColour(StatusColours::ready);
    } else {
        _easyZvtText->setText(texts.statusInstallEasyZvt());
        _easyZvtCard->setStatusColour(StatusColours::unusable);
    }

    // Counted from the live list: the summary's count is fixed when it is subscribed, which at start-up is
    // before the device file has been read.
    const auto cashDevices = static_cast<qint64>(services.cashGuard.allDevices().size());
    _cashGuardText->setText(cashDevices < 1 ? texts.cgNoDevicesCreated() : texts.cgNumDevicesCreated(cashDevices));
    _cashGuardCard->setStatusColour(cashGuardColour(_cashGuardStatus));

    // Brings the comparison value up to date. Until this has run, _onHttpChanged keeps seeing a
    // difference and requests the card rebuild again.
    _httpRunning = services.http.isRunning();
    _refreshPosText();
    _posCard->setStatusColour(_httpRunning ? StatusColours::ready : StatusColours::unusable);

    // The till's currency is an easyZVT input, so it is looked at with the other easyZVT state.
    const QLocale locale = windowLocale(texts, services.language());
    const QString symbol = currencySymbol(services.easyzvt.regInputCopy().waehrung);
    _ezModel->setFormat(locale, symbol);
    _cgModel->setFormat(locale, symbol);
    emit cardsRefreshed();
}

void DashboardWidget::_refreshLists()
{
    const TransactionService& transactions = _context.services.transactions;
    // Remembers which state of the lists is shown; the handler of TransactionService::changed
    // compares against it to skip needless merges.
    _shownListRevision = transactions.listRevision();
    _ezModel->setTransactions(transactions.ezTransactions());
    _cgModel->setTransactions(transactions.cgTransactions());
    _updateTabTitles();
}

void DashboardWidget::_refreshChangedRows()
{
    // The exchange leaves an empty set behind before the loop starts. An id reported while rows
    // are being updated goes into that new set and cannot disturb the iteration or get lost.
    for (const std::string& id : std::exchange(_changedTransactionIds, {})) {
        // Ids without a transaction are skipped. The easyZVT model is tried first and the
        // CashGuard model only if the first does not hold the id, so the pointer can be moved in
        // the second call.
        TransactionService::SharedTransaction transaction = _context.services.transactions.transaction(id);
        // One that is not listed yet comes with the next merge of the whole list.
        if (transaction && !_ezModel->updateTransaction(transaction))
            _cgModel->updateTransaction(std::move(transaction));
    }
}

// Writes the row count behind each title, for example "(12)". Updating single rows adds none, so
// calling this after a merge of the lists is enough.
void DashboardWidget::_updateTabTitles()
{
    _tabs->setTabText(0, _context.texts.easyZvtTransactions() + u" ("_s + QString::number(_ezModel->rowCount()) + u')');
    _tabs->setTabText(1, _context.texts.cgPayments() + u" ("_s + QString::number(_cgModel->rowCount()) + u')');
}

// Called from the card rebuild and also alone when just the last call changed, so it asks for the
// running state itself. It leaves the colour to _refreshCards.
void DashboardWidget::_refreshPosText()
{
    const Services& services = _context.services;
    const AppLocalizations& texts = _context.texts;
    if (!services.http.isRunning()) {
        _posText->setText(texts.statusPleaseConfigNetwork());
        return;
    }
    const auto terminals = static_cast<qint64>(services.terminals.allTerminals().size());
    const auto cashDevices = static_cast<qint64>(services.cashGuard.allDevices().size());
    QString text = texts.statusReady() + u", "_s + texts.nTerminals(terminals) + u", "_s +
                   texts.nCgDevices(cashDevices) + u", "_s +
                   (services.customerDisplay.isConnected() ? texts.statusCustomerDisplayConnected()
                                                           : texts.statusCustomerDisplayNotConnected());
    // Whether calls arrive at all: a browser may hold a site's calls to the till back before sending them.
    text += u'\n';
    if (const std::optional<HttpService::PosCall>& call = services.http.lastPosCall()) {
        const QLocale locale = windowLocale(texts, services.language());
        text += texts.posLastCall(locale.toString(call->answeredAt.toLocalTime().time(), QLocale::ShortFormat));
        if (!call->origin.isEmpty())
            text += texts.posCallOrigin(call->origin);
        // Keeps what the line now shows, for the comparison in _onHttpChanged. Whole minutes since
        // the epoch are enough because the short time format shows no seconds: second 119 falls in
        // minute 1 and second 120 in minute 2.
        _shownCallMinute = call->answeredAt.toSecsSinceEpoch() / 60;
        _shownCallOrigin = call->origin;
    } else {
        text += texts.posNoCallSinceStart();
    }
    // New transactions end unstarted while the list cannot be written: the staff must see where.
    if (services.transactions.storageFailing())
        text += u'\n' +
                texts.dashboardTransactionsNotStored(QDir::toNativeSeparators(services.transactions.storageFolder()));
    _posText->setText(text);
}

void DashboardWidget::_onHttpChanged()
{
    // Every answered request is told: a start or stop of the interface changes the card, anything else
    // at most the line of the last call, once per turn of the event loop.
    const HttpService& http = _context.services.http;
    if (http.isRunning() != _httpRunning) {
        // Returning here loses nothing, since the card rebuild also redoes the text with the last
        // call.
        _cardsRebuild.request();
        return;
    }
    // The line shows the minute and the site: a call within the same minute from the same site changes nothing.
    const std::optional<HttpService::PosCall>& call = http.lastPosCall();
    if (call && (call->answeredAt.toSecsSinceEpoch() / 60 != _shownCallMinute || call->origin != _shownCallOrigin))
        _posCallRebuild.request();
}

void DashboardWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, and are ignored here. The flag limits the extra query to one for the lifetime of
    // the page.
    if (!event->spontaneous() && !_pollProvoked) {
        _pollProvoked = true;
        // Once the page is on screen, the cash devices' state should not wait for the first regular pass.
        QMetaObject::invokeMethod(
            this, [this] { _context.services.cashGuard.provokeDeviceStatusUpdate(); }, Qt::QueuedConnection);
    }
    _updateGearTick();
}

void DashboardWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // When the application hides the page, isVisible() is already false at this point, so the
    // timer is stopped.
    _updateGearTick();
}

bool DashboardWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Only watches. The event goes on to the base class, so the viewport still handles its own
    // resize.
    if (event->type() == QEvent::Resize && (watched == _ezList->viewport() || watched == _cgList->viewport()))
        _updateGearTick();
    return QWidget::eventFilter(watched, event);
}

QListView* DashboardWidget::_shownList() const
{
    // Any index other than 1 gives the easyZVT list, so there is a list to work with even when no
    // tab is current.
    return _tabs->currentIndex() == 1 ? _cgList : _ezList;
}

// Returns the first and last row in view, both inclusive. With nothing to show the pair is {0,
// -1}, and a loop from first to last does not run at all.
std::pair<int, int> DashboardWidget::_visibleRows(const QListView* list) const
{
    const auto* model = static_cast<const TransactionListModel*>(list->model());
    const int rows = model->rowCount();
    const int height = list->viewport()->height();
    if (rows == 0 || height <= 0)
        return {0, -1};
    // Rows are all one height and scroll by pixel, so the scroll value tells the rows without asking the
    // view's layout, which may still be pending.
    const int top = list->verticalScrollBar()->value();
    const int first = top / TransactionRowDelegate::rowHeight;
    // The last visible pixel is top + height - 1. With rows of 50 pixels, top 100 and height 200,
    // that is 299 / 50 = row 5; without the -1 row 6 would count although it starts just below the
    // edge. If the scroll value still belongs to a longer list, first can be greater than last,
    // which callers treat as no rows.
    const int last = std::min(rows - 1, (top + height - 1) / TransactionRowDelegate::rowHeight);
    return {first, last};
}

// Decides anew whether the gear timer has to run. It can be called as often as needed, because it
// touches the timer only when the answer differs from the timer's state.
void DashboardWidget::_updateGearTick()
{
    bool pendingShown = false;
    if (isVisible()) {
        const QListView* list = _shownList();
        const auto* model = static_cast<const TransactionListModel*>(list->model());
        const auto [first, last] = _visibleRows(list);
        for (int row = first; row <= last && !pendingShown; ++row)
            pendingShown = model->isPending(row);
    }
    // The check for a running timer matters: start() on an active QTimer begins the interval
    // again, so changes arriving faster than every 40 ms would keep it from ever firing.
    if (pendingShown && !_gearTick->isActive())
        _gearTick->start();
    else if (!pendingShown && _gearTick->isActive())
        _gearTick->stop();
}

// Requests a repaint of the icon area of each pending row in view, not of the whole list. The
// delegate reads the new angle when the paint happens. Stopping the timer is left to
// _updateGearTick.
void DashboardWidget::_onGearTick()
{
    QListView* list = _shownList();
    const auto* model = static_cast<const TransactionListModel*>(list->model());
    const auto [first, last] = _visibleRows(list);
    for (int row = first; row <= last; ++row) {
        if (model->isPending(row))
            list->viewport()->update(TransactionRowDelegate::iconArea(list->visualRect(model->index(row))));
    }
}
