/*
 * Runs the real dashboard page and checks what a user would see: card texts and colours, the rows
 * of both transaction lists, the chosen tab, and how much is repainted or rebuilt. A test builds a
 * Page, usually waits until its data is loaded, opens the widget, and then changes something
 * through a service or through easyZVT's registry values. Results arrive through the event loop,
 * so they are awaited with the QTRY macros. That something does not happen is shown by a signal
 * spy together with a queued marker or a short wait, because a check made at once would pass too
 * early.
 */
#include "gui/tests/support/ServicesFixture.h"
#include "services/cashguard/tests/StandinProcess.h"
#include "support/HttpWire.h"

#include "entities/cashguard/CashGuardConfig.h"
#include "gui/pages/dashboard/DashboardWidget.h"
#include "gui/pages/dashboard/StatusColours.h"
#include "gui/pages/dashboard/TransactionListModel.h"
#include "gui/pages/dashboard/TransactionRowDelegate.h"
#include "gui/widgets/DecoratedCard.h"
#include "kx_easyzvt/easyzvt.h"
#include "kx_easyzvt/easyzvt_registry.h"
#include "kx_json/kx_json.h"
#include "kx_storage_repository/KxStorageRepository.h"
#include "kx_storage_repository/PreferencesKeyValueStore.h"
#include "kx_storage_repository/SettingKeys.h"
#include "l10n/AppLocalizations.h"
#include "services/cashguard/CashGuardService.h"
#include "services/display/CustomerDisplayService.h"
#include "services/http/HttpService.h"
#include "services/terminal/EcTerminalService.h"
#include "services/transaction/TransactionService.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {
using kx::json::Json;

// The two literals join into one JSON document.
const QByteArray terminals2 = R"({"all":[{"terminalId":"T1","name":"Counter","ip":"192.0.2.10","kasseNr":1},)"
                              R"({"terminalId":"T2","name":"Bar","ip":"192.0.2.11","kasseNr":2}]})";
const QByteArray terminal1 = R"({"all":[{"terminalId":"T1","name":"Counter","ip":"192.0.2.10","kasseNr":1}]})";
const QByteArray cashDevices2 =
    R"({"all":[{"id":"CG1","name":"Kasse","cId":"C1"},{"id":"CG2","name":"Theke","cId":"C2"}]})";

// A finished card payment as the list file holds it.
Json storedPayment(int number, std::int64_t price = 1250)
{
    // The number feeds the id, the time and the request, so that no two payments of a list
    // collide: number 2 becomes "stored-2", created at 08:00:02. The default price counts in
    // hundredths, and 1250 shows as 12.50.
    const std::string id = "stored-" + std::to_string(number);
    return Json{
        {"transactionId", id},
        {"timeCreated", Transaction::timeCreatedText(QDateTime(QDate(2025, 3, 1), QTime(8, 0)).addSecs(number))},
        {"terminal", {{"terminalId", "T1"}, {"name", "Counter"}, {"ip", "192.0.2.10"}}},
        {"cashGuardDevice", nullptr},
        {"startRequest",
         {{"id", "R" + std::to_string(number)},
          {"terminalId", "T1"},
          {"price", price},
          {"type", "payment"},
          {"cashPoint", 1}}},
        {"finalStatusResponse", {{"id", ""}, {"status", "success"}, {"transactionId", number}, {"message", ""}}}};
}

// easyZVT "installed" as a program that does nothing, and busy: a card job stays pending until its results
// are written and the flag drops.
bool holdCardJobs(ServicesFixture& fixture)
{
    // The chain stops at the first value that cannot be written, and the result then fails the
    // caller's QVERIFY.
    const bool written = kx::easyzvt::setEasyZvtRegValueString("START", "/bin/true") &&
                         kx::easyzvt::setEasyZvtRegValueString("START_UPDATE", "/bin/true") &&
                         kx::easyzvt::setEasyZvtRegValueInt("Aktiv", 1);
    // The values went past the service, so it has to read them before it can be asked whether
    // easyZVT is installed.
    fixture.easyzvt->readRegOutput();
    return written && fixture.easyzvt->easyZvtInstalled();
}

// The queue hands the job to easyZVT only once the new transaction is stored; results written before
// that would be taken for the ones the job started with.
bool cardJobStarted(ServicesFixture& fixture, std::int64_t price)
{
    // The amount is what identifies the job, so the price must differ from the amount already
    // standing in the input; otherwise this returns before the job has been handed over.
    return QTest::qWaitFor([&fixture, price] { return fixture.easyzvt->regInputCopy().betrag == price; }, 10000);
}

// The flag is cleared last on purpose: whoever sees it drop must already find the result and the
// receipt number of this job.
void endCardJob(std::int64_t ergebnis, std::int64_t belegNr)
{
    kx::easyzvt::setEasyZvtRegValueInt("Ergebnis", ergebnis);
    kx::easyzvt::setEasyZvtRegValueInt("BelegNr", belegNr);
    kx::easyzvt::setEasyZvtRegValueInt("Aktiv", 0);
}

// storedList(30) holds "stored-0" to "stored-29", each a second later than the one before; a count
// of 0 gives an empty list, not a missing one.
QByteArray storedList(int count)
{
    Json all = Json::array();
    for (int i = 0; i < count; ++i)
        all.push_back(storedPayment(i));
    return QByteArray::fromStdString(Json{{"all", all}}.dump());
}

// The dashboard over real services in a temporary home, in the language of the preferences.
struct Page
{
    // The route callback captures this, so a Page has to stay where it was built and must not be
    // moved.
    explicit Page(ServicesFixture::Options options = {}) : fixture(std::move(options))
    {
        const AppLanguage language = fixture.services().language();
        texts = lookupAppLocalizations(
            QString::fromUtf8(language.languageCode().data(), qsizetype(language.languageCode().size())));
        // The first callback does nothing, since no test looks at it; the second records the
        // routes instead of navigating, for the tests to compare.
        context = std::make_unique<PageContext>(PageContext{fixture.services(), *texts,
                                                            [](const QString&, std::function<void()>) {},
                                                            [this](AppRoute route) { routes.push_back(route); }});
    }

    // Calling this a second time builds the new widget before the old one is destroyed. A test
    // that needs the old page gone first has to reset widget itself.
    DashboardWidget& open()
    {
        widget = std::make_unique<DashboardWidget>(*context);
        // A fixed size makes the scrolling tests possible: 30 rows of 76 pixels need 2280, far
        // more than a window 700 high can show.
        widget->resize(1100, 700);
        widget->show();
        (void)QTest::qWaitForWindowExposed(widget.get());
        return *widget;
    }

    // Waiting runs the event loop, in which the loading completes. A timeout only returns false,
    // so callers wrap this in QVERIFY.
    bool loaded()
    {
        return QTest::qWaitFor([this] {
            return fixture.transactions->isLoaded() && fixture.terminals->isLoaded() &&
                   fixture.cashGuard->devicesAreLoaded();
        });
    }

    DecoratedCard* card(const QString& name) const { return widget->findChild<DecoratedCard*>(name); }
    // A missing card or label gives a telltale text instead of a crash, and the failed comparison
    // then prints it.
    QString status(const QString& name) const
    {
        const DecoratedCard* found = card(name);
        const auto* label = found ? found->findChild<QLabel*>(QStringLiteral("statusText")) : nullptr;
        return label ? label->text() : QStringLiteral("<no status text>");
    }
    // Gives 0, a fully transparent black, when there is no such card.
    QRgb colour(const QString& name) const
    {
        const DecoratedCard* found = card(name);
        return found ? found->statusColour() : 0;
    }
    QListView* list(const QString& name) const { return widget->findChild<QListView*>(name); }
    QAbstractItemModel* model(const QString& name) const
    {
        const QListView* view = list(name);
        return view ? view->model() : nullptr;
    }
    // A row that is not there yet gives an empty text, which lets the QTRY macros poll this while
    // the list is still filling.
    QString rowText(const QString& listName, int row, int role) const
    {
        const QAbstractItemModel* rows = model(listName);
        return rows && row < rows->rowCount() ? rows->index(row, 0).data(role).toString() : QString();
    }
    QTabWidget* tabs() const { return widget->findChild<QTabWidget*>(QStringLiteral("transactionTabs")); }
    QTimer* gearTick() const { return widget->findChild<QTimer*>(QStringLiteral("gearTick")); }

    // Members are destroyed in reverse order, so the widget goes first, then the context, the
    // texts, and finally the services it was built on. Keep widget last and fixture first.
    ServicesFixture fixture;
    std::unique_ptr<AppLocalizations> texts;
    std::unique_ptr<PageContext> context;
    QList<AppRoute> routes;
    std::unique_ptr<DashboardWidget> widget;
};

// The union of what a widget was asked to paint.
struct PaintedRegion : QObject
{
    // In the coordinates of the watched widget, so that it can be compared directly with
    // visualRect() and iconArea().
    QRegion region;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        // The base class answers false, so the event goes on to the widget and is painted as
        // usual; the filter merely looks on.
        return QObject::eventFilter(watched, event);
    }
};

// These are Qt object names, by which findChild() finds the cards and lists. A name changed in the
// widget alone makes the lookups return null.
const QString ezCardName = QStringLiteral("easyZvtCard");
const QString cgCardName = QStringLiteral("cashGuardCard");
const QString posCardName = QStringLiteral("posCard");
const QString ezList = QStringLiteral("ezTransactionList");
const QString cgList = QStringLiteral("cgTransactionList");
} // namespace

// The start page over real services: status cards, the transaction lists and the remembered tab.
class DashboardWidgetTest : public QObject
{
    Q_OBJECT
private slots:
    // QTest takes a slot ending in _data as the source of rows for the slot named without that
    // ending, and does not count it as a test.
    void easyZvtCard_data();
    void easyZvtCard();
    void cardButtons_navigate();
    void staleEasyZvtFlag_resetOnlyAfterConfirmation();
    void cashGuardColour_data();
    void cashGuardColour();
    void cashGuardCard_followsTheServersSummary_data();
    void cashGuardCard_followsTheServersSummary();
    void cashGuardCard_countsTheLiveDeviceList();
    void posCard_data();
    void posCard();
    void posCard_answeredRequestsRebuildNothing();
    void posCard_showsTheOriginOfTheLastCallAsText();
    void amounts_inTheTillsCurrency_data();
    void amounts_inTheTillsCurrency();
    void runningPayment_updatesItsRowOnly();
    void changedRow_repaintsThatRowOnly();
    void gear_turnsOnlyWhilePendingRowShown();
    void tab_remembered_data();
    void tab_remembered();
    void notificationsOfOneTurn_refreshOnce();
    void pageGone_beforeQueuedRebuild();
};

void DashboardWidgetTest::easyZvtCard_data()
{
    // Names and types of the columns must match the QFETCH lines of easyZvtCard(), which are
    // resolved at run time. The rows show that running work outranks the installation: "missing,
    // active" expects the busy text, not the request to install.
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("processing");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRgb>("colour");

    // Active and processing together do not happen: the queue takes nothing while easyZVT runs a job.
    QTest::newRow("missing") << false << false << false << "Bitte easyZVT installieren." << StatusColours::unusable;
    QTest::newRow("installed") << true << false << false << "Bereit" << StatusColours::ready;
    QTest::newRow("installed, active") << true << true << false << "Vorgang läuft..." << StatusColours::busy;
    QTest::newRow("missing, active") << false << true << false << "Vorgang läuft..." << StatusColours::busy;
    QTest::newRow("missing, queue processing") << false << false << true << "Vorgang läuft..." << StatusColours::busy;
    QTest::newRow("installed, queue processing") << true << false << true << "Vorgang läuft..." << StatusColours::busy;
}

void DashboardWidgetTest::easyZvtCard()
{
    QFETCH(bool, installed);
    QFETCH(bool, active);
    QFETCH(bool, processing);
    QFETCH(QString, text);
    QFETCH(QRgb, colour);

    // A CashGuard server that takes connections and never answers keeps a cash start, and so the queue's
    // processing, busy for the client's whole answer timeout.
    QTcpServer silentServer;
    // No port is given, so the system picks a free one, and parallel test runs do not get in each
    // other's way. The configuration below takes the number from serverPort().
    QVERIFY(silentServer.listen(QHostAddress::LocalHost));
    Page page({.documents = {{QStringLiteral("cg_devices.json"), cashDevices2}}});
    QVERIFY(page.loaded());
    page.fixture.cashGuard->persistConfig(CashGuardConfig("127.0.0.1", silentServer.serverPort(), "/api", "user"));
    // Only the installed rows write the program paths. The comparison after the block makes sure
    // that the fixture really began without easyZVT in the others.
    if (installed) {
        QVERIFY(kx::easyzvt::setEasyZvtRegValueString("START", "/bin/true"));
        QVERIFY(kx::easyzvt::setEasyZvtRegValueString("START_UPDATE", "/bin/true"));
        page.fixture.easyzvt->readRegOutput();
    }
    QCOMPARE(page.fixture.easyzvt->easyZvtInstalled(), installed);

    page.open();
    QCOMPARE(page.card(ezCardName)->findChild<QLabel*>(QStringLiteral("cardTitle"))->text(), QStringLiteral("easyZVT"));
    // The idle text is awaited first, so that a busy text seen later must come from the change
    // made below and from the open page following it.
    QTRY_COMPARE(page.status(ezCardName),
                 installed ? QStringLiteral("Bereit") : QStringLiteral("Bitte easyZVT installieren."));

    if (active) {
        // A job started by hand; the flag keeps it running.
        QVERIFY(kx::easyzvt::setEasyZvtRegValueInt("Aktiv", 1));
        page.fixture.easyzvt->start();
    }
    if (processing) {
        // A cash payment to device CG1 gets stuck at the silent server, which leaves the queue
        // processing although easyZVT itself has nothing to do.
        page.fixture.transactions->queueNewTransaction(
            TransactionStartRequest("P-1", "CG1", 500, TransactionType::payment, 1));
        // The queue begins its work from the event loop, so the flag is not yet up when
        // queueNewTransaction() returns.
        QTRY_VERIFY_WITH_TIMEOUT(page.fixture.transactions->processingMutex(), 5000);
    }
    QTRY_COMPARE(page.status(ezCardName), text);
    // No wait is needed here: text and colour of a card are expected to change in the same
    // refresh.
    QCOMPARE(page.colour(ezCardName), colour);
}

void DashboardWidgetTest::staleEasyZvtFlag_resetOnlyAfterConfirmation()
{
    Page page;
    QVERIFY(page.loaded());
    // easyZVT crashed and left its flag; its program is nowhere running.
    QVERIFY(kx::easyzvt::setEasyZvtRegValueString("START", "/nonexistent/easyZVT"));
    QVERIFY(kx::easyzvt::setEasyZvtRegValueString("START_UPDATE", "/nonexistent/easyZVT"));
    QVERIFY(kx::easyzvt::setEasyZvtRegValueInt("Aktiv", 1));
    // Makes the service take over the leftover flag before the page opens, so that the page meets
    // it as an activity already under way.
    page.fixture.easyzvt->readRegOutput();
    page.fixture.easyzvt->notifyWhenInactive();
    page.open();
    auto* reset = page.widget->findChild<QWidget*>(QStringLiteral("resetEasyZvtButton"));
    QVERIFY(reset);
    // The button must not be offered while the activity could still be a real one. It appears
    // together with the stale text, which may take a while, hence the long timeout below.
    QVERIFY(!reset->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(page.status(ezCardName), page.texts->dashboardEasyZvtActivityStale(), 20000);
    QVERIFY(reset->isVisible());

    // Plays one round with the dialog: click reset, wait for the dialog, press the named button,
    // wait until it has closed. It returns false at the first step that fails, so the caller's
    // QVERIFY reports it.
    const auto answer = [&page, reset](const char* button) {
        QTest::mouseClick(reset, Qt::LeftButton);
        QDialog* dialog = nullptr;
        if (!QTest::qWaitFor([&] {
                // The assignment inside the condition is intended: each poll looks for the dialog
                // anew, and the last one found stays in the variable.
                return (dialog = page.widget->findChild<QDialog*>(QStringLiteral("resetEasyZvtDialog"))) &&
                       dialog->isVisible();
            }))
            return false;
        auto* choice = dialog->findChild<QWidget*>(QString::fromLatin1(button));
        if (!choice)
            return false;
        QTest::mouseClick(choice, Qt::LeftButton);
        const bool closed = QTest::qWaitFor([dialog] { return !dialog->isVisible(); });
        // Deleted at once, since the second round searches by the same object name and could
        // otherwise find this closed dialog instead of the new one.
        delete dialog;
        return closed;
    };
    QVERIFY(answer("noButton"));
    // Refusing must change nothing, and there is no signal to wait for. The pause gives a wrong
    // reset the time to show itself.
    QTest::qWait(200);
    QVERIFY(kx::easyzvt::getEasyZvtRegValueBool("Aktiv", false));
    QCOMPARE(page.status(ezCardName), page.texts->dashboardEasyZvtActivityStale());

    QVERIFY(answer("yesButton"));
    QTRY_VERIFY(!kx::easyzvt::getEasyZvtRegValueBool("Aktiv", true));
    QTRY_VERIFY(page.status(ezCardName) != page.texts->dashboardEasyZvtActivityStale());
    QTRY_VERIFY(!reset->isVisible());
    QVERIFY(!page.fixture.easyzvt->active());
}

void DashboardWidgetTest::cardButtons_navigate()
{
    Page page;
    page.open();
    const QList<std::pair<QString, AppRoute>> cards{
        {ezCardName, AppRoute::easyzvtconf}, {cgCardName, AppRoute::cashguard}, {posCardName, AppRoute::terminals}};
    for (const auto& [name, route] : cards) {
        // The search takes a QPushButton by type alone, so a second one in a card could be the one
        // found and clicked here.
        auto* button = page.card(name)->findChild<QPushButton*>();
        QVERIFY2(button, qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
        // Exactly one route per click; takeFirst() then empties the record, so that the next card
        // counts from zero again.
        QCOMPARE(page.routes.size(), 1);
        QCOMPARE(routePath(page.routes.takeFirst()), routePath(route));
    }
    QCOMPARE(page.card(posCardName)->findChild<QPushButton*>()->text(), QStringLiteral("Terminals verwalten"));
}

void DashboardWidgetTest::cashGuardColour_data()
{
    // The status travels as an int so that -1 can stand for "no summary yet". A payment counts as
    // busy even once it has succeeded or failed, and only an offline server is shown as unusable;
    // a failed or logged-out device has the same colour as an unknown one.
    QTest::addColumn<int>("status");
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("unknown") << int(CashGuardDeviceStatus::unknown) << StatusColours::noInformation;
    QTest::newRow("server offline") << int(CashGuardDeviceStatus::serverOffline) << StatusColours::unusable;
    QTest::newRow("device fail") << int(CashGuardDeviceStatus::deviceFail) << StatusColours::noInformation;
    QTest::newRow("logged out") << int(CashGuardDeviceStatus::deviceLoggedOut) << StatusColours::noInformation;
    QTest::newRow("ready") << int(CashGuardDeviceStatus::deviceReady) << StatusColours::ready;
    QTest::newRow("payment ongoing") << int(CashGuardDeviceStatus::paymentOngoing) << StatusColours::busy;
    QTest::newRow("payment success") << int(CashGuardDeviceStatus::paymentSuccess) << StatusColours::busy;
    QTest::newRow("payment fail") << int(CashGuardDeviceStatus::paymentFail) << StatusColours::busy;
    QTest::newRow("no summary yet") << -1 << StatusColours::noInformation;
}

void DashboardWidgetTest::cashGuardColour()
{
    QFETCH(int, status);
    QFETCH(QRgb, colour);
    // Turns the -1 of the table back into an empty optional; the other values are the enum's own.
    const std::optional<CashGuardDeviceStatus> highest =
        status < 0 ? std::nullopt : std::optional(static_cast<CashGuardDeviceStatus>(status));
    // The mapping is a static function, so it needs neither services nor a page.
    QCOMPARE(DashboardWidget::cashGuardColour(highest), colour);
}

void DashboardWidgetTest::cashGuardCard_followsTheServersSummary_data()
{
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("ready") << QByteArray(R"({"devices": {"C1": "ready"}})") << StatusColours::ready;
    QTest::newRow("payment ongoing") << QByteArray(R"({"paymentMs": 60000, "devices": {"C1": "paymentOngoing"}})")
                                     << StatusColours::busy;
    QTest::newRow("server refuses") << QByteArray(R"({"fault": "refuse"})") << StatusColours::unusable;
}

void DashboardWidgetTest::cashGuardCard_followsTheServersSummary()
{
    QFETCH(QByteArray, control);
    QFETCH(QRgb, colour);

    StandinProcess standin;
    QVERIFY(standin.isRunning());
    // A null answer means that the command did not get through. Without this check the test would
    // go on against a server in its default state.
    QVERIFY(!standin.control(Json::parse(control.toStdString())).is_null());
    // The device's cId is C1, the same id under which the control texts above report a status.
    Page page(
        {.documents = {{QStringLiteral("cg_devices.json"), R"({"all":[{"id":"CG1","name":"Kasse","cId":"C1"}]})"}}});
    QVERIFY(page.loaded());
    page.fixture.cashGuard->persistConfig(CashGuardConfig("127.0.0.1", standin.port(), "/CashGuardWebAPI", "user"));

    // Built by hand instead of through open(), which waits for the window and so runs the event
    // loop. A first summary could arrive during that wait, and the colour before it could no
    // longer be seen.
    page.widget = std::make_unique<DashboardWidget>(*page.context);
    // Nothing is known before the first summary.
    QCOMPARE(page.colour(cgCardName), StatusColours::noInformation);
    page.widget->show();
    QTRY_COMPARE_WITH_TIMEOUT(page.colour(cgCardName), colour, 10000);
    // The count comes from the stored devices and not from the server, so it reads the same even
    // when the server refuses.
    QCOMPARE(page.status(cgCardName), QStringLiteral("1 Gerät eingerichtet."));

    // Leaving the page leaves the status stream: nobody polls any more.
    QVERIFY(page.fixture.cashGuard->isMonitoring());
    page.widget.reset();
    QVERIFY(!page.fixture.cashGuard->isMonitoring());
}

void DashboardWidgetTest::cashGuardCard_countsTheLiveDeviceList()
{
    Page page({.documents = {{QStringLiteral("cg_devices.json"), cashDevices2}}});
    // The page subscribes before the device file is read, as at start-up.
    QVERIFY(!page.fixture.cashGuard->devicesAreLoaded());
    // The list is still empty when the page is built, so the text awaited next can only come from
    // a later notification.
    page.open();
    QTRY_COMPARE(page.status(cgCardName), QStringLiteral("2 Geräte eingerichtet."));

    // The page stays open throughout: the count goes from the 2 of the file to 3 with the saved
    // device, and to the text for none once all are deleted.
    CashGuardDevice third = page.fixture.cashGuard->createNewDevice("Drive");
    third.cId = "C3";
    page.fixture.cashGuard->saveDevice(third);
    QTRY_COMPARE(page.status(cgCardName), QStringLiteral("3 Geräte eingerichtet."));
    for (const CashGuardDevice& device : page.fixture.cashGuard->allDevices())
        page.fixture.cashGuard->deleteDevice(device);
    QTRY_COMPARE(page.status(cgCardName), QStringLiteral("Keine CashGuard Geräte eingerichtet."));
}

void DashboardWidgetTest::posCard_data()
{
    QTest::addColumn<QByteArray>("preferences");
    QTest::addColumn<QByteArray>("terminals");
    QTest::addColumn<bool>("display");
    QTest::addColumn<QString>("text");

    // Preferences left empty stand for German, and posCard() picks its expected texts by the same
    // test.
    const QByteArray german;
    // Just the members of a JSON object, without the braces around them.
    const QByteArray english = R"("lang_code": "en", "lang_country": "GB")";
    // None, one and two terminals are tried in both languages because each number has its own
    // wording: "No terminals", "1 terminal", "2 terminals".
    QTest::newRow("de, none") << german << QByteArray() << false
                              << "Bereit, Keine Terminals, keine CashGuard Geräte, Kundendisplay nicht verbunden";
    QTest::newRow("de, one, display") << german << terminal1 << true
                                      << "Bereit, 1 Terminal, keine CashGuard Geräte, Kundendisplay verbunden";
    QTest::newRow("de, two") << german << terminals2 << false
                             << "Bereit, 2 Terminals, keine CashGuard Geräte, Kundendisplay nicht verbunden";
    QTest::newRow("en, none, display") << english << QByteArray() << true
                                       << "Ready, No terminals, no CashGuard devices, Customer-Display connected";
    QTest::newRow("en, one") << english << terminal1 << false
                             << "Ready, 1 terminal, no CashGuard devices, Customer-Display not connected";
    QTest::newRow("en, two, display") << english << terminals2 << true
                                      << "Ready, 2 terminals, no CashGuard devices, Customer-Display connected";
}

void DashboardWidgetTest::posCard()
{
    QFETCH(QByteArray, preferences);
    QFETCH(QByteArray, terminals);
    QFETCH(bool, display);
    QFETCH(QString, text);

    ServicesFixture::Options options{.preferences = preferences};
    // Without terminals no file is written at all, which also covers the start with a missing
    // document.
    if (!terminals.isEmpty())
        options.documents.append({QStringLiteral("ec_terminals.json"), terminals});
    Page page(options);
    QVERIFY(page.loaded());
    page.open();
    // Declared outside the if so that it lives to the end of the test: its destructor closes the
    // connection, and the card would then show the display as not connected.
    QTcpSocket displaySocket;
    if (display) {
        displaySocket.connectToHost(QHostAddress::LocalHost, page.fixture.customerDisplay->serverPort());
        QTRY_VERIFY(page.fixture.customerDisplay->isConnected());
    }
    // No POS has called yet.
    const QString noCall = preferences.isEmpty() ? QStringLiteral("Kein POS-Aufruf seit dem Start")
                                                 : QStringLiteral("No POS call since the start");
    // The line about the last call joins the expected text, so the comparison covers the whole
    // label and not just its beginning.
    text += u'\n' + noCall;
    QTRY_COMPARE(page.status(posCardName), text);
    QCOMPARE(page.colour(posCardName), StatusColours::ready);

    // The interface goes down, and comes back.
    page.fixture.http->stopListening();
    // While the port is closed, this sentence replaces both lines, the counts included.
    const QString down = preferences.isEmpty() ? QStringLiteral("Bitte Netzwerk-Port konfigurieren.")
                                               : QStringLiteral("Please configure network port.");
    QTRY_COMPARE(page.status(posCardName), down);
    QCOMPARE(page.colour(posCardName), StatusColours::unusable);
    page.fixture.http->startListening();
    // The full text returns with the same counts, and the line about calls is unchanged:
    // restarting the interface does not count as a call.
    QTRY_COMPARE(page.status(posCardName), text);
    QCOMPARE(page.colour(posCardName), StatusColours::ready);
}

void DashboardWidgetTest::posCard_answeredRequestsRebuildNothing()
{
    // Starting without the interface gives the test a refresh it can foresee: the single one
    // caused by startListening().
    Page page({.startHttp = false});
    QVERIFY(page.loaded());
    page.open();
    QTRY_COMPARE(page.status(posCardName), QStringLiteral("Bitte Netzwerk-Port konfigurieren."));
    QCOMPARE(page.colour(posCardName), StatusColours::unusable);

    QSignalSpy refreshed(page.widget.get(), &DashboardWidget::cardsRefreshed);
    page.fixture.http->startListening();
    QTRY_COMPARE(refreshed.size(), 1);
    QCOMPARE(page.colour(posCardName), StatusColours::ready);

    // Created after the start, so that it counts only the notifications of the requests that
    // follow.
    QSignalSpy told(page.fixture.http.get(), &HttpService::changed);
    const auto port = static_cast<quint16>(page.fixture.http->port());
    for (int i = 0; i < 5; ++i) {
        // The server answers from this same process, so waiting for the reply has to keep the
        // event loop running.
        const QList<HttpAnswer> answers =
            exchangeAll(port, postRequest("/x/server_status", "{}"), 1, 5000, HttpWait::RunningEventLoop);
        QCOMPARE(answers.size(), 1);
    }
    // Proves that the page really was notified by each call. Without it, an unchanged refresh
    // count would mean nothing.
    QVERIFY(told.size() >= 5);
    // A queued rebuild would have run by the time a posted marker arrives.
    bool markerSeen = false;
    QMetaObject::invokeMethod(
        page.widget.get(), [&markerSeen] { markerSeen = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(markerSeen);
    // The one refresh is still that of startListening(); five answered calls have added none.
    QCOMPARE(refreshed.size(), 1);
    // Only the line of the last call follows the calls; the probe came without an origin.
    const QString time =
        QLocale(QStringLiteral("de_DE"))
            .toString(page.fixture.http->lastPosCall()->answeredAt.toLocalTime().time(), QLocale::ShortFormat);
    // The expected time is the one recorded by the service, not the clock's, so a minute that
    // passes during the test does no harm. The match is on the end of the text because the line
    // with the counts stands before it.
    QTRY_VERIFY(page.status(posCardName).endsWith(QStringLiteral("\nLetzter POS-Aufruf ") + time));
}

void DashboardWidgetTest::posCard_showsTheOriginOfTheLastCallAsText()
{
    Page page({.preferences = R"("lang_code": "en", "lang_country": "GB")"});
    QVERIFY(page.loaded());
    page.open();
    const auto port = static_cast<quint16>(page.fixture.http->port());
    // The origin carries markup, to show that whatever a caller sends ends up in the label letter
    // by letter.
    const QByteArray probe = "POST /x/server_status HTTP/1.1\r\nHost: h\r\n"
                             "Origin: https://pos.example.com/<b>x</b>\r\nContent-Length: 0\r\n\r\n";
    QCOMPARE(exchangeAll(port, probe, 1, 5000, HttpWait::RunningEventLoop).size(), 1);
    QTRY_VERIFY(page.status(posCardName).endsWith(QStringLiteral(" from https://pos.example.com/<b>x</b>")));
    auto* label = page.card(posCardName)->findChild<QLabel*>(QStringLiteral("statusText"));
    // text() returns the same string whatever the format, so the comparison above cannot tell
    // whether the tags would be rendered. Only the format settles that.
    QCOMPARE(label->textFormat(), Qt::PlainText);
}

void DashboardWidgetTest::amounts_inTheTillsCurrency_data()
{
    QTest::addColumn<QByteArray>("preferences");
    QTest::addColumn<QByteArray>("currency");
    QTest::addColumn<QString>("amount");
    const QByteArray english = R"("lang_code": "en", "lang_country": "GB")";
    QTest::newRow("en, no currency set") << english << QByteArray() << "€12.50";
    QTest::newRow("en, EUR") << english << QByteArray("EUR") << "€12.50";
    QTest::newRow("en, CHF") << english << QByteArray("CHF") << "CHF12.50";
    QTest::newRow("de, EUR") << QByteArray() << QByteArray("EUR") << "12,50\u00A0€";
    QTest::newRow("de, PLN") << QByteArray() << QByteArray("PLN") << "12,50\u00A0zł";
    QTest::newRow("de_CH, CHF") << QByteArray(R"("lang_code": "de", "lang_country": "CH")") << QByteArray("CHF")
                                << "12.50\u00A0CHF";
}

void DashboardWidgetTest::amounts_inTheTillsCurrency()
{
    QFETCH(QByteArray, preferences);
    QFETCH(QByteArray, currency);
    QFETCH(QString, amount);

    Page page({.preferences = preferences, .documents = {{QStringLiteral("transactions.json"), storedList(1)}}});
    QVERIFY(page.loaded());
    page.open();
    // The row must be there before the currency changes, as the test is about rows that already
    // exist.
    QTRY_COMPARE(page.model(ezList)->rowCount(), 1);
    if (!currency.isEmpty()) {
        // Set while the page is open: the rows follow easyZVT's input.
        QVERIFY(kx::easyzvt::setEasyZvtRegValueString("Waehrung", currency.toStdString()));
        page.fixture.easyzvt->readRegInput();
    }
    // The first row of the table sets no currency and expects the euro, so this also covers the
    // default.
    QTRY_COMPARE(page.rowText(ezList, 0, TransactionListModel::AmountRole), amount);
}

void DashboardWidgetTest::runningPayment_updatesItsRowOnly()
{
    Page page({.documents = {{QStringLiteral("ec_terminals.json"), terminal1},
                             {QStringLiteral("transactions.json"), storedList(30)}}});
    QVERIFY(page.loaded());
    page.open();
    QListView* list = page.list(ezList);
    QAbstractItemModel* model = page.model(ezList);
    QTRY_COMPARE(model->rowCount(), 30);
    // The tab titles carry the number of rows, which has to grow along with the list below.
    QCOMPARE(page.tabs()->tabText(0), QStringLiteral("easyZVT Transaktionen (30)"));
    QCOMPARE(page.tabs()->tabText(1), QStringLiteral("CashGuard Zahlungen (0)"));

    // The job is held open so that its pending state can be examined at leisure; it ends only when
    // endCardJob() is called.
    QVERIFY(holdCardJobs(page.fixture));
    page.fixture.transactions->queueNewTransaction(
        TransactionStartRequest("A-7", "T1", 1250, TransactionType::payment, 1));
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 31, 10000);
    QCOMPARE(page.tabs()->tabText(0), QStringLiteral("easyZVT Transaktionen (31)"));
    // The newest transaction is expected on top, so the new payment is row 0 and the stored ones
    // move down by one.
    QCOMPARE(model->index(0, 0).data(TransactionListModel::IconRole).toInt(), int(TransactionListModel::pendingIcon));
    QCOMPARE(page.rowText(ezList, 0, TransactionListModel::TitleRole), QStringLiteral("Zahlung"));
    QCOMPARE(page.rowText(ezList, 0, TransactionListModel::AmountRole), QStringLiteral("12,50\u00A0€"));
    QCOMPARE(page.rowText(ezList, 0, TransactionListModel::Line2Role), QStringLiteral("Bestellung A-7 | Counter"));
    // The id is made by the service and not known beforehand, so it is read from the row and then
    // looked for in its first line.
    const QString id = page.rowText(ezList, 0, TransactionListModel::TransactionIdRole);
    QCOMPARE(page.rowText(ezList, 0, TransactionListModel::Line1Role), QStringLiteral("Transaction-ID: ") + id);

    // Scrolled down with a row selected, the user watches while the payment ends.
    list->setCurrentIndex(model->index(12, 0));
    // Remembered by id, because a row number would still match if another transaction had taken
    // that place.
    const QString selectedId = list->currentIndex().data(TransactionListModel::TransactionIdRole).toString();
    // Set after the selection, since making a row current may scroll to it. The value counts
    // pixels: at 300 the rows 0 to 2, together 228 pixels high, lie above the visible part, so the
    // row that changes is out of sight.
    list->verticalScrollBar()->setValue(300);
    QCOMPARE(list->verticalScrollBar()->value(), 300);
    // The spies start after the new row has been inserted, so from here on only the end of the
    // payment is recorded.
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    // Only now may results be written, and the 1250 is the price queued above.
    QVERIFY(cardJobStarted(page.fixture, 1250));
    endCardJob(0, 42);

    QTRY_COMPARE_WITH_TIMEOUT(model->index(0, 0).data(TransactionListModel::IconRole).toInt(),
                              int(TransactionListModel::successIcon), 10000);
    QCOMPARE(page.rowText(ezList, 0, TransactionListModel::Line2Role),
             QStringLiteral("Bestellung A-7 | Counter | Beleg-Nr. 42"));
    // A reset or a remove and insert would show the same texts, yet lose the selection and the
    // scroll position. The row has to change through dataChanged alone.
    QCOMPARE(reset.size(), 0);
    QCOMPARE(inserted.size(), 0);
    QCOMPARE(removed.size(), 0);
    QVERIFY(!changed.isEmpty());
    // Both corners are checked, since a range from row 0 to 30 would also begin at 0.
    for (const QList<QVariant>& change : changed) {
        QCOMPARE(change.at(0).value<QModelIndex>().row(), 0);
        QCOMPARE(change.at(1).value<QModelIndex>().row(), 0);
    }
    QCOMPARE(list->verticalScrollBar()->value(), 300);
    QCOMPARE(list->currentIndex().data(TransactionListModel::TransactionIdRole).toString(), selectedId);
    // The current row and the selected row are kept separately by Qt, so each needs its own check.
    QVERIFY(list->selectionModel()->isSelected(list->currentIndex()));

    // Each list keeps its own place behind the other tab.
    page.tabs()->setCurrentIndex(1);
    page.tabs()->setCurrentIndex(0);
    QCOMPARE(list->verticalScrollBar()->value(), 300);
}

void DashboardWidgetTest::changedRow_repaintsThatRowOnly()
{
    Page page({.documents = {{QStringLiteral("ec_terminals.json"), terminal1},
                             {QStringLiteral("transactions.json"), storedList(30)}}});
    QVERIFY(page.loaded());
    page.open();
    QListView* list = page.list(ezList);
    // The cast gives access to updateTransaction(), which a plain item model does not have.
    auto* model = static_cast<TransactionListModel*>(page.model(ezList));
    QTRY_COMPARE(model->rowCount(), 30);
    // Lets the paints of opening and filling the list pass before recording begins.
    QTest::qWait(50);

    PaintedRegion painted;
    list->viewport()->installEventFilter(&painted);
    const QString id = page.rowText(ezList, 2, TransactionListModel::TransactionIdRole);
    const TransactionService::SharedTransaction stored = page.fixture.transactions->transaction(id.toStdString());
    QVERIFY(stored && stored->finalStatusResponse);
    // A copy, so that the service's shared transaction stays untouched. The change goes to the
    // model alone, without a service notification that might cause other repaints.
    std::optional<Transaction> third = *stored;
    third->finalStatusResponse->status = TransactionStatus::error;
    third->finalStatusResponse->message = "Karte abgelehnt";
    QVERIFY(model->updateTransaction(*third));

    QTRY_VERIFY(!painted.region.isEmpty());
    // The first paint is not necessarily the last; a wider one arriving late must also end up in
    // the region.
    QTest::qWait(50);
    // The bounding rectangle has to be row 2 exactly, 76 pixels high. A repaint of any neighbour,
    // or of the whole list as QListView would do it, makes it larger.
    QCOMPARE(painted.region.boundingRect(), list->visualRect(model->index(2, 0)));
    QCOMPARE(page.rowText(ezList, 2, TransactionListModel::TitleRole), QStringLiteral("Zahlung: Karte abgelehnt"));
    list->viewport()->removeEventFilter(&painted);
}

void DashboardWidgetTest::gear_turnsOnlyWhilePendingRowShown()
{
    Page page({.documents = {{QStringLiteral("ec_terminals.json"), terminal1},
                             {QStringLiteral("transactions.json"), storedList(30)}}});
    QVERIFY(page.loaded());
    page.open();
    QListView* list = page.list(ezList);
    QTRY_COMPARE(page.model(ezList)->rowCount(), 30);
    // The timer exists from the start but rests as long as there are only finished payments.
    QVERIFY(page.gearTick());
    QVERIFY(!page.gearTick()->isActive());

    QVERIFY(holdCardJobs(page.fixture));
    page.fixture.transactions->queueNewTransaction(
        TransactionStartRequest("A-8", "T1", 990, TransactionType::payment, 1));
    QTRY_COMPARE_WITH_TIMEOUT(page.model(ezList)->rowCount(), 31, 10000);
    QTRY_VERIFY(page.gearTick()->isActive());
    // The gear is painted turned further as time goes on.
    const QRect row = list->visualRect(page.model(ezList)->index(0, 0));
    // 60 pixels hold the whole icon, which ends at 40. The start of the texts at 54 is included as
    // well, but they do not move.
    const QRect iconArea(row.left(), row.top(), 60, row.height());
    const QImage before = list->viewport()->grab(iconArea).toImage();
    // Grabbed again until it differs: a gear of eight teeth looks the same after every 45 degrees,
    // so a single later picture could match by chance.
    QTRY_VERIFY(list->viewport()->grab(iconArea).toImage() != before);
    // A frame repaints the gear, not the row's texts.
    PaintedRegion painted;
    // Installed only after the grabs, because grab() itself sends a paint event for its area,
    // which would widen the region.
    list->viewport()->installEventFilter(&painted);
    QTRY_VERIFY(!painted.region.isEmpty());
    // At 25 frames a second this covers about five turns of the gear, and none of them may reach
    // beyond the icon.
    QTest::qWait(200);
    list->viewport()->removeEventFilter(&painted);
    QCOMPARE(painted.region.boundingRect(), TransactionRowDelegate::iconArea(row));

    // Scrolled out of sight, the pending row needs no frames.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QTRY_VERIFY(!page.gearTick()->isActive());
    list->verticalScrollBar()->setValue(0);
    QTRY_VERIFY(page.gearTick()->isActive());

    // Nor behind the other tab, nor on a hidden page.
    page.tabs()->setCurrentIndex(1);
    QTRY_VERIFY(!page.gearTick()->isActive());
    page.tabs()->setCurrentIndex(0);
    QTRY_VERIFY(page.gearTick()->isActive());
    // Hiding the page sends no change to the model, so the timer has to follow the visibility
    // itself, in both directions.
    page.widget->hide();
    QTRY_VERIFY(!page.gearTick()->isActive());
    page.widget->show();
    QTRY_VERIFY(page.gearTick()->isActive());

    // The payment is declined: nothing pending is left.
    QVERIFY(cardJobStarted(page.fixture, 990));
    // A result other than 0 ends the payment as failed, in contrast to the 0 used for the
    // successful one.
    endCardJob(5, 9);
    QTRY_COMPARE_WITH_TIMEOUT(page.model(ezList)->index(0, 0).data(TransactionListModel::IconRole).toInt(),
                              int(TransactionListModel::errorIcon), 10000);
    QTRY_VERIFY(!page.gearTick()->isActive());
}

void DashboardWidgetTest::tab_remembered_data()
{
    // An index out of range goes to the nearest tab: 7 shows tab 1, and -1 shows tab 0.
    QTest::addColumn<QByteArray>("preferences");
    QTest::addColumn<int>("shown");
    QTest::newRow("nothing stored") << QByteArray() << 0;
    QTest::newRow("0") << QByteArray(R"("dashboard_tab_index": 0)") << 0;
    QTest::newRow("1") << QByteArray(R"("dashboard_tab_index": 1)") << 1;
    QTest::newRow("7") << QByteArray(R"("dashboard_tab_index": 7)") << 1;
    QTest::newRow("-1") << QByteArray(R"("dashboard_tab_index": -1)") << 0;
}

void DashboardWidgetTest::tab_remembered()
{
    QFETCH(QByteArray, preferences);
    QFETCH(int, shown);

    Page page({.preferences = preferences});
    page.open();
    QCOMPARE(page.tabs()->count(), 2);
    QCOMPARE(page.tabs()->currentIndex(), shown);
    // Each tab holds its list view directly, so the shown widget is the list itself.
    QCOMPARE(page.tabs()->currentWidget(), static_cast<QWidget*>(page.list(shown == 0 ? ezList : cgList)));

    // With two tabs, 1 - shown is the other one: 0 gives 1, and 1 gives 0.
    const int other = 1 - shown;
    page.tabs()->setCurrentIndex(other);
    // A page built again shows the tab last chosen; taking the old page down changes nothing of it…
    page.widget.reset();
    page.open();
    QCOMPARE(page.tabs()->currentIndex(), other);
    // …and so does the preferences file once the write is through.
    const QString file = QDir(page.fixture.home()).filePath(QStringLiteral("preferences.json"));
    // Opens the file afresh at each call, so that the value comes from the disk and not from the
    // memory of the running services. The write happens later than the tab change, which is why
    // the caller polls.
    const auto stored = [&file] {
        PreferencesKeyValueStore store(file);
        return KxStorageRepository(store).initAndGet(settings::dashboardTabIndex);
    };
    QTRY_COMPARE(stored(), qint64(other));
}

void DashboardWidgetTest::notificationsOfOneTurn_refreshOnce()
{
    Page page({.documents = {{QStringLiteral("ec_terminals.json"), terminal1}}});
    QVERIFY(page.loaded());
    page.open();
    // Counting starts after the page has opened, so the refreshes of building it are left out.
    QSignalSpy refreshed(page.widget.get(), &DashboardWidget::cardsRefreshed);
    QCOMPARE(page.status(posCardName),
             QStringLiteral("Bereit, 1 Terminal, keine CashGuard Geräte, Kundendisplay nicht verbunden\n"
                            "Kein POS-Aufruf seit dem Start"));

    // A terminal saved, and in the same turn every other service tells of a change.
    EcTerminal second = page.fixture.terminals->createNewTerminal("Bar");
    second.ip = "192.0.2.11";
    page.fixture.terminals->saveTerminal(second);
    // The signals are emitted by hand, without a real change behind them, which keeps them all
    // within one turn of the event loop.
    emit page.fixture.customerDisplay->changed();
    emit page.fixture.cashGuard->changed();
    emit page.fixture.transactions->changed();
    emit page.fixture.easyzvt->changed();
    page.widget->easyzvtBecameActive();
    // Nothing is rebuilt inside a notification.
    QCOMPARE(refreshed.size(), 0);

    // The first wait lets the event loop run, and the terminal saved above must then be in the
    // count.
    QTRY_COMPARE(page.status(posCardName),
                 QStringLiteral("Bereit, 2 Terminals, keine CashGuard Geräte, Kundendisplay nicht verbunden\n"
                                "Kein POS-Aufruf seit dem Start"));
    bool markerSeen = false;
    QMetaObject::invokeMethod(
        page.widget.get(), [&markerSeen] { markerSeen = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(markerSeen);
    // One saved terminal, four signals and one direct call have together led to a single refresh.
    QCOMPARE(refreshed.size(), 1);
}

void DashboardWidgetTest::pageGone_beforeQueuedRebuild()
{
    Page page;
    QVERIFY(page.loaded());
    page.open();
    QSignalSpy refreshed(page.widget.get(), &DashboardWidget::cardsRefreshed);
    // Both signals leave a rebuild waiting in the event queue, and the page is destroyed before
    // the loop gets to run it.
    emit page.fixture.terminals->changed();
    emit page.fixture.transactions->changed();
    page.widget.reset();

    // The controller tells its listeners at once: a page left registered would be called here.
    page.fixture.easyzvt->start();
    bool markerSeen = false;
    // The page is gone and cannot receive the marker, so a service that outlives it does. Queued
    // calls of one thread run in the order they were posted, so a leftover rebuild would have come
    // first.
    QMetaObject::invokeMethod(
        page.fixture.terminals.get(), [&markerSeen] { markerSeen = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(markerSeen);
    QCOMPARE(refreshed.size(), 0);
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the generated
// moc code has to be included after it.
QTEST_MAIN(DashboardWidgetTest)
#include "DashboardWidgetTest.moc"
