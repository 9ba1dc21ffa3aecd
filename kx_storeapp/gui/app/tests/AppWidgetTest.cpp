// The window over real services in a temporary home, driven as staff would: the drawer, the language
// switcher, the autostart switch, Exit and closing, a second start.
#include "gui/tests/support/ServicesFixture.h"
#include "gui/tests/support/UserInput.h"

#include "entities/transaction/TransactionStartRequest.h"
#include "gui/app/AppWidget.h"
#include "gui/app/CoalescedRebuild.h"
#include "gui/widgets/AppScaffold.h"
#include "gui/widgets/DrawerWidget.h"
#include "gui/widgets/LanguageEntryWidget.h"
#include "gui/widgets/LanguageSwitcher.h"
#include "gui/widgets/SnackBar.h"
#include "gui/widgets/ThemeColors.h"
#include "gui/widgets/ToggleSwitch.h"
#include "kx_storage_repository/KxStorageRepository.h"
#include "kxstore_common/config/AppLanguage.h"
#include "l10n/AppLocalizations.h"
#include "services/AutostartService.h"
#include "services/ContextService.h"
#include "services/cashguard/CashGuardService.h"
#include "services/display/CustomerDisplayService.h"
#include "services/terminal/EcTerminalService.h"
#include "services/transaction/TransactionService.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTcpSocket>
#include <QTest>

#include <memory>

// Both types appear as columns of the data tables below, and QTest::addColumn and QFETCH need the
// metatype system to know a column's type. The macro specialises a Qt template, so it has to stay
// outside the anonymous namespace.
Q_DECLARE_METATYPE(AppLanguage)
Q_DECLARE_METATYPE(AppRoute)

namespace {
QString text(std::string_view utf8)
{
    // The length is passed along because a string_view need not end with a zero byte.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A page that rebuilds on every change of the transaction queue, as the dashboard does.
class ListeningPage : public QWidget
{
public:
    // The callback merely counts, so rebuilds tells how many coalesced requests came through and
    // not how often the signal fired: five signals in one turn of the event loop count as one.
    explicit ListeningPage(PageContext& context) : _rebuild(this, [this] { ++rebuilds; })
    {
        // The page is the receiver, so the connection ends with it and a later signal cannot reach
        // a deleted _rebuild.
        QObject::connect(&context.services.transactions, &TransactionService::changed, this,
                         [this] { _rebuild.request(); });
    }
    // Public, so that a test can set it back to zero once the page has settled.
    int rebuilds = 0;

private:
    CoalescedRebuild _rebuild;
};

// The customer display program, as far as these tests need it: everything it has received.
struct DisplayProgram
{
    QTcpSocket socket;
    // Chunks are appended as they come, since TCP keeps no message borders. Tests search the whole
    // buffer and clear it between steps, so that an earlier message cannot satisfy a later check.
    QByteArray received;

    // Waits up to five seconds and returns false if the connection fails. The handler is attached
    // before connecting, so data that comes in right after the connection is collected too.
    bool connectTo(quint16 port)
    {
        // The lambda keeps this pointer, so the object must stay where it is; the socket member
        // already rules out copying it.
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this] { received += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, port);
        return socket.waitForConnected(5000);
    }
};

// Gives the exact bytes to look for. Tests search the raw stream without parsing it, so key order
// and missing spaces count: de, DE and true end in
// "app_language_code":"de","app_language_country":"DE","autostart":true}. The state and the empty
// basket are fixed, as no transaction runs in the tests that use this.
QByteArray settingsMessage(std::string_view code, std::string_view country, bool autostart)
{
    return QByteArray(R"({"state":"unknown","update_basket_payload":null,"app_language_code":")") +
           QByteArray(code.data(), qsizetype(code.size())) + R"(","app_language_country":")" +
           QByteArray(country.data(), qsizetype(country.size())) + R"(","autostart":)" +
           (autostart ? "true" : "false") + "}";
}
} // namespace

// Each test builds its own fixture and window, so no stored setting passes to the next; _quits is
// shared, and tests that read it set it to zero first. The fixture is declared before the window,
// so the window goes first and its services outlive it. A slot ending in _data fills the table of
// the slot it is named after, which then runs once per row.
class AppWidgetTest : public QObject
{
    Q_OBJECT
private slots:
    void firstStart_germanOnTheDashboard();
    void storedLanguage_showsItsTextsAndFlag_data();
    void storedLanguage_showsItsTextsAndFlag();
    void choosingALanguage_storesRebuildsAndTellsTheDisplay_data();
    void choosingALanguage_storesRebuildsAndTellsTheDisplay();
    void languageChange_oldCatalogueOutlivesAServiceHoldingIt();
    void drawerEntry_opensAFreshPage_data();
    void drawerEntry_opensAFreshPage();
    void drawer_showsOnlyRoutesThatHaveAPage();
    void serviceSignals_rebuildOncePerTurn_andNotAfterNavigation();
    void autostartSwitch_storesAndTellsTheDisplay();
    void exit_withoutPayment_endsAtOnce_data();
    void exit_withoutPayment_endsAtOnce();
    void exit_duringPayment_asksFirst_data();
    void exit_duringPayment_asksFirst();
    void languageChosenThenExit_isInThePreferencesFile();
    void secondStart_restoresAMinimisedWindow();
    void snackBar_liesOverEveryPage();
    void everyPage_everyControlHasAnAccessibleName();
    void exitQuestion_safeChoiceHasTheFocus_exitIsRed();
    void menuButton_enterAndSpaceOpenTheDrawer_data();
    void menuButton_enterAndSpaceOpenTheDrawer();
    void drawer_marksAndFocusesTheCurrentPage_data();
    void drawer_marksAndFocusesTheCurrentPage();
    void navigation_focusGoesToThePagesFirstControl_data();
    void navigation_focusGoesToThePagesFirstControl();
    void languageChange_focusStaysOnTheSwitcher_andDropsTheSnackBar();

private:
    // The window over the fixture's services; quitting is counted instead of ending the test.
    std::unique_ptr<AppWidget> makeWindow(ServicesFixture& fixture, AppWidget::Pages pages = {})
    {
        // Without an animation the drawer tests need not sit out a transition, and four seconds
        // keep a snack bar showing well past the short waits used here. The quit callback holds
        // this, which outlives every window as the test object lives for the whole run. With no
        // pages passed, the window still comes up with a page of its own.
        auto window = std::make_unique<AppWidget>(AppWidget::Fields{
            .services = fixture.services(),
            .pages = std::move(pages),
            .snackbarDuration = std::chrono::seconds(4),
            .drawerAnimationMs = 0,
            .quit = [this] { ++_quits; },
        });
        // Clicks, focus and the isVisible checks need a shown window.
        window->show();
        return window;
    }

    // Goes the way of a mouse user: menu button, open drawer, entry. It must return void, because
    // the QVERIFY macros contain a plain return; a failed check therefore leaves this helper, not
    // the calling test.
    static void openDrawerAndChoose(AppWidget& window, const QString& entryName)
    {
        auto* menu = window.findChild<QAbstractButton*>(QStringLiteral("menuButton"));
        QVERIFY(menu);
        QTest::mouseClick(menu, Qt::LeftButton);
        QTRY_VERIFY(window.scaffold()->drawer()->isOpen());
        auto* entry = window.findChild<QAbstractButton*>(entryName);
        QVERIFY2(entry, qPrintable(entryName));
        // An open drawer may still have to lay out its entries, so the click waits until the entry
        // is visible.
        QTRY_VERIFY(entry->isVisible());
        QTest::mouseClick(entry, Qt::LeftButton);
    }

    // Opens the switcher's menu and clicks the entry whose position equals language.value(), so
    // the menu must list the languages in the order of their values. The first click has to return
    // while the menu is open, which a blocking exec() would prevent.
    static void chooseLanguage(AppWidget& window, AppLanguage language)
    {
        auto* switcher = window.findChild<LanguageSwitcher*>();
        QVERIFY(switcher);
        QTest::mouseClick(switcher, Qt::LeftButton);
        QMenu* menu = switcher->menu();
        QTRY_VERIFY(menu->isVisible());
        const QList<QAction*> actions = menu->actions();
        // Keeps at() below within range, and fails when a language is added to the menu without
        // looking at the tests.
        QCOMPARE(actions.size(), qsizetype(8));
        // Clicked as a person does: the menu closes, then the entry is chosen.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(actions.at(language.value())).center());
    }

    // Counts calls of the window's quit callback. Tests compare it with exactly 1 or 0, so a
    // second call in the same exit would show up if it came before the comparison.
    int _quits = 0;
};

void AppWidgetTest::firstStart_germanOnTheDashboard()
{
    ServicesFixture fixture;
    auto window = makeWindow(fixture);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tallowmere Store App"));
    QCOMPARE(window->currentRoute(), AppRoute::dashboard);
    QVERIFY(window->currentPage());
    QCOMPARE(window->texts().localeName(), QStringLiteral("de"));
    // The window and the services read their texts through different objects; both must name the
    // same catalogue.
    QCOMPARE(fixture.context->buildContext()->localeName(), QStringLiteral("de"));
    // Read once, the defaults are stored.
    QCOMPARE(fixture.storage->initAndGet(settings::languageCode), QStringLiteral("de"));
    // The storage answers from its own state at once, while the file may be written later, so the
    // file is polled. The lambda reads it anew on each try, and a file that is not there yet gives
    // empty content and counts as not ready.
    QTRY_VERIFY([&] {
        QFile file(fixture.home() + QStringLiteral("/preferences.json"));
        file.open(QIODevice::ReadOnly);
        const QByteArray content = file.readAll();
        return content.contains(R"("lang_code": "de")") && content.contains(R"("lang_country": "DE")");
    }());
}

void AppWidgetTest::storedLanguage_showsItsTextsAndFlag_data()
{
    // Holds bare members of the preferences object, without the braces around them.
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<AppLanguage>("shown");
    QTest::addColumn<QString>("catalogue");
    // The catalogue depends on the language code alone, while the flag needs both codes.
    // Schweizerdeutsch is stored as de and CH: it shares the catalogue "de" with Deutsch but has
    // its own flag.
    for (AppLanguage language : AppLanguage::values())
        QTest::addRow("%s", language.toString().c_str())
            << QByteArray(R"("lang_code": ")" + QByteArray(language.languageCode().data()) + R"(", "lang_country": ")" +
                          QByteArray(language.countryCode().data()) + "\"")
            << language << text(language.languageCode());
    // Both codes must match an entry. English is en with GB, so en with US matches nothing and
    // German is shown.
    QTest::newRow("en/US is no language of the menu") << QByteArray(R"("lang_code": "en", "lang_country": "US")")
                                                      << AppLanguage(AppLanguage::Deutsch) << QStringLiteral("de");
    QTest::newRow("codes compare with case") << QByteArray(R"("lang_code": "EN", "lang_country": "gb")")
                                             << AppLanguage(AppLanguage::Deutsch) << QStringLiteral("de");
}

// Starts over preferences that already hold a language and checks texts, switcher, flag and drawer
// against it. The last check runs just for the two unmatched rows, where Deutsch is shown although
// the stored text has no "de" in quotes: showing the fallback must not store it.
void AppWidgetTest::storedLanguage_showsItsTextsAndFlag()
{
    QFETCH(QByteArray, stored);
    QFETCH(AppLanguage, shown);
    QFETCH(QString, catalogue);
    ServicesFixture fixture({.preferences = stored});
    auto window = makeWindow(fixture);
    QCOMPARE(window->texts().localeName(), catalogue);
    QCOMPARE(fixture.context->buildContext()->localeName(), catalogue);
    auto* switcher = window->findChild<LanguageSwitcher*>();
    QVERIFY(switcher);
    auto* entry = switcher->findChild<LanguageEntryWidget*>();
    QVERIFY(entry);
    QCOMPARE(entry->language(), shown);
    auto* flag = entry->findChild<QLabel*>(QStringLiteral("flag"));
    QVERIFY(flag);
    // The picture itself does not tell where it came from, so the label's flagFile property is
    // compared. Only the end of the path counts, which leaves the folder open: flag_de_CH.svg for
    // Schweizerdeutsch.
    QVERIFY2(flag->property("flagFile")
                 .toString()
                 .endsWith(QStringLiteral("flag_") + text(shown.languageCode()) + QLatin1Char('_') +
                           text(shown.countryCode()) + QStringLiteral(".svg")),
             qPrintable(flag->property("flagFile").toString()));
    // The drawer speaks the same language.
    auto* infoEntry = window->findChild<QAbstractButton*>(QStringLiteral("drawerEntry_info"));
    QVERIFY(infoEntry);
    QCOMPARE(infoEntry->text(), window->texts().drawerAppInfo());
    // An unknown pair is not overwritten until the user chooses.
    if (shown == AppLanguage::Deutsch && !stored.contains("\"de\""))
        QVERIFY(fixture.storage->initAndGet(settings::languageCode) != QStringLiteral("de"));
}

void AppWidgetTest::choosingALanguage_storesRebuildsAndTellsTheDisplay_data()
{
    QTest::addColumn<AppLanguage>("chosen");
    // Deutsch is among the rows although it is already shown at the start, so choosing the current
    // language goes through the same checks.
    for (AppLanguage language : AppLanguage::values())
        QTest::addRow("%s", language.toString().c_str()) << language;
}

void AppWidgetTest::choosingALanguage_storesRebuildsAndTellsTheDisplay()
{
    QFETCH(AppLanguage, chosen);
    ServicesFixture fixture;
    auto window = makeWindow(fixture);
    DisplayProgram display;
    QVERIFY(display.connectTo(fixture.customerDisplay->serverPort()));
    // A display that connects is told the current settings at once. That greeting is awaited and
    // then cleared; otherwise the Deutsch row, which expects the very same bytes later, would pass
    // on the greeting alone.
    QTRY_VERIFY(display.received.contains(settingsMessage("de", "DE", true)));
    display.received.clear();
    // A QPointer turns null when its widget is deleted, which shows that the page was replaced and
    // not just given new texts.
    const QPointer<QWidget> oldPage = window->currentPage();

    chooseLanguage(*window, chosen);

    // Once the old page is gone the change has gone through, so the following checks on storage
    // and texts need no waiting.
    QTRY_VERIFY(oldPage.isNull());
    QCOMPARE(fixture.storage->initAndGet(settings::languageCode), text(chosen.languageCode()));
    QCOMPARE(fixture.storage->initAndGet(settings::languageCountry), text(chosen.countryCode()));
    const QString catalogue = text(chosen.languageCode());
    QCOMPARE(window->texts().localeName(), catalogue);
    QCOMPARE(fixture.context->buildContext()->localeName(), catalogue);
    // The page shown before is shown again, built anew.
    QCOMPARE(window->currentRoute(), AppRoute::dashboard);
    // Looked up again from the window, since the language change replaces the switcher as well.
    QCOMPARE(window->findChild<LanguageSwitcher*>()->findChild<LanguageEntryWidget*>()->language(), chosen);
    // Choosing the language already shown is told as well: the first row chooses Deutsch again.
    QTRY_VERIFY(display.received.contains(settingsMessage(chosen.languageCode(), chosen.countryCode(), true)));
}

void AppWidgetTest::languageChange_oldCatalogueOutlivesAServiceHoldingIt()
{
    ServicesFixture fixture;
    auto window = makeWindow(fixture);
    // A second owner of the German catalogue, as a service would be while it works with a text.
    const std::shared_ptr<const AppLocalizations> held = fixture.context->buildContext();
    // Called directly, without the menu, so the change is complete on return and the next line can
    // compare at once.
    window->setLanguage(AppLanguage::Francais);
    QCOMPARE(fixture.context->buildContext()->localeName(), QStringLiteral("fr"));
    // A service in the middle of reading a text keeps what it took.
    QCOMPARE(held->localeName(), QStringLiteral("de"));
    // Reading a text, not just the name, shows that the catalogue's contents are still alive.
    QCOMPARE(held->drawerExit(), QStringLiteral("Beenden"));
}

void AppWidgetTest::drawerEntry_opensAFreshPage_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<AppRoute>("route");
    QTest::newRow("imprint") << QStringLiteral("drawerEntry_impressum") << AppRoute::impressum;
    QTest::newRow("information") << QStringLiteral("drawerEntry_info") << AppRoute::info;
    // The window starts on the dashboard, so this row chooses the page that is already open.
    QTest::newRow("the page already shown") << QStringLiteral("drawerEntry_dashboard") << AppRoute::dashboard;
}

void AppWidgetTest::drawerEntry_opensAFreshPage()
{
    QFETCH(QString, entry);
    QFETCH(AppRoute, route);
    ServicesFixture fixture;
    auto window = makeWindow(fixture);
    // Tells a fresh page from a reused one; for the dashboard row the route stays the same, so
    // this is what shows that something happened.
    const QPointer<QWidget> before = window->currentPage();
    openDrawerAndChoose(*window, entry);
    QTRY_VERIFY(before.isNull());
    QCOMPARE(window->currentRoute(), route);
    QVERIFY(window->currentPage());
    QVERIFY(window->currentPage()->isVisible());
    // The drawer is asked for through the scaffold on each try, because a pointer kept from before
    // could belong to replaced widgets.
    QTRY_VERIFY(!window->scaffold()->drawer()->isOpen());
}

void AppWidgetTest::drawer_showsOnlyRoutesThatHaveAPage()
{
    ServicesFixture fixture;
    auto window = makeWindow(fixture);
    for (AppRoute route : allAppRoutes) {
        // Entry names are built from the route's path without its first character, so impressum
        // gives drawerEntry_impressum. Renaming a path or an entry breaks this link.
        const QString name = QStringLiteral("drawerEntry_") + routePath(route).mid(1);
        // Works both ways: a route with a page must have an entry, and a route without one must
        // have none.
        QCOMPARE(window->findChild<QAbstractButton*>(name) != nullptr, window->hasPage(route));
    }
    // Exit is an action and has no route, so the loop above does not cover it.
    QVERIFY(window->findChild<QAbstractButton*>(QStringLiteral("drawerEntry_exit")));
}

void AppWidgetTest::serviceSignals_rebuildOncePerTurn_andNotAfterNavigation()
{
    ServicesFixture fixture;
    // Replaces the real pages: each route has a page, and each page is a ListeningPage. The window
    // takes ownership of the widget returned, as its deletion on navigation below shows.
    AppWidget::Pages pages{[](AppRoute) { return true; },
                           [](AppRoute, PageContext& context) -> QWidget* { return new ListeningPage(context); }};
    auto window = makeWindow(fixture, pages);
    // The cast holds because the factory above builds nothing else.
    QPointer<ListeningPage> page = static_cast<ListeningPage*>(window->currentPage());
    QVERIFY(page);
    // The queue's own notification after reading its list comes first.
    QTRY_VERIFY(fixture.transactions->isLoaded());
    // Lets a rebuild that loading has queued run out, so that it is not counted after the reset to
    // zero.
    QTest::qWait(20);
    page->rebuilds = 0;
    // All five come without a return to the event loop, so they must end in a single rebuild.
    for (int i = 0; i < 5; ++i)
        emit fixture.transactions->changed();
    // Never inside the signal.
    QCOMPARE(page->rebuilds, 0);
    QTRY_COMPARE(page->rebuilds, 1);
    // The count was 1 a moment ago; a further wait shows that no second rebuild trails behind.
    QTest::qWait(20);
    QCOMPARE(page->rebuilds, 1);

    // Notified, then gone before the loop comes round: the queued rebuild must not reach it.
    emit fixture.transactions->changed();
    window->navigate(AppRoute::impressum);
    // No waiting here: navigate() must have deleted the old page by the time it returns, with its
    // rebuild still pending.
    QVERIFY(page.isNull());
    QTest::qWait(20);
    // The old page's connection went with it, so this reaches the new page alone. The test passes
    // if neither the pending rebuild nor this signal touches the deleted one.
    emit fixture.transactions->changed();
    QTest::qWait(20);
}

void AppWidgetTest::autostartSwitch_storesAndTellsTheDisplay()
{
    ServicesFixture fixture;
    auto window = makeWindow(fixture);
    DisplayProgram display;
    QVERIFY(display.connectTo(fixture.customerDisplay->serverPort()));
    // Autostart is on by default, so the greeting carries true. Clearing it afterwards leaves just
    // messages caused by the switch.
    QTRY_VERIFY(display.received.contains(settingsMessage("de", "DE", true)));
    display.received.clear();

    auto* toggle = window->findChild<ToggleSwitch*>(QStringLiteral("autostartSwitch"));
    QVERIFY(toggle);
    QVERIFY(toggle->isChecked());
    // The switch is worked by keyboard, so this also covers Space as its key.
    toggle->setFocus();
    QTest::keyClick(toggle, Qt::Key_Space);
    // Service, storage and display are checked separately, as each could keep the old value on its
    // own.
    QTRY_VERIFY(!fixture.autostart->isEnabled());
    QVERIFY(!fixture.storage->initAndGet(settings::autostart));
    QTRY_VERIFY(display.received.contains(settingsMessage("de", "DE", false)));

    // A language chosen afterwards carries the new value along.
    display.received.clear();
    chooseLanguage(*window, AppLanguage::English);
    QTRY_VERIFY(display.received.contains(settingsMessage("en", "GB", false)));
    // The language change builds the content anew, so toggle must not be used any more. The new
    // switch has to take its position from the stored value.
    QVERIFY(!window->findChild<ToggleSwitch*>(QStringLiteral("autostartSwitch"))->isChecked());
}

void AppWidgetTest::exit_withoutPayment_endsAtOnce_data()
{
    QTest::addColumn<bool>("byClosing");
    QTest::newRow("drawer entry") << false;
    QTest::newRow("closing the window") << true;
}

// Both ways out must reach the quit callback, with no payment and so no question in between.
void AppWidgetTest::exit_withoutPayment_endsAtOnce()
{
    QFETCH(bool, byClosing);
    ServicesFixture fixture;
    auto window = makeWindow(fixture);
    _quits = 0;
    if (byClosing)
        window->close();
    else
        openDrawerAndChoose(*window, QStringLiteral("drawerEntry_exit"));
    QTRY_COMPARE(_quits, 1);
    QVERIFY(!window->exitQuestion());
}

void AppWidgetTest::exit_duringPayment_asksFirst_data()
{
    QTest::addColumn<bool>("byClosing");
    QTest::addColumn<bool>("confirm");
    // Two ways of leaving times two answers: the question must behave alike however it was raised.
    QTest::newRow("drawer entry, stay") << false << false;
    QTest::newRow("drawer entry, exit anyway") << false << true;
    QTest::newRow("closing the window, stay") << true << false;
    QTest::newRow("closing the window, exit anyway") << true << true;
}

void AppWidgetTest::exit_duringPayment_asksFirst()
{
    QFETCH(bool, byClosing);
    QFETCH(bool, confirm);
    // The simulated cash device has the id CG1, the same id the payment below names.
    ServicesFixture fixture(
        {.preferences = R"("cashguard_sim_mode": true)",
         .documents = {{QStringLiteral("cg_devices.json"), R"({"all":[{"id":"CG1","name":"Kasse","cId":"C1"}]})"}}});
    // Queue and device list load through the event loop; the payment is queued once both are
    // there.
    QTRY_VERIFY(fixture.transactions->isLoaded());
    QTRY_VERIFY(fixture.cashGuard->devicesAreLoaded());
    auto window = makeWindow(fixture);
    const auto answer = fixture.transactions->queueNewTransaction(
        TransactionStartRequest("P1", "CG1", 500, TransactionType::payment, 1));
    // Makes sure the payment was accepted. A refused one would leave nothing in progress, and the
    // exit would go through without a question.
    QCOMPARE(answer.toJson().at("status").get<std::string>(), std::string("success"));
    QVERIFY(window->paymentInProgress());
    _quits = 0;

    if (byClosing)
        window->close();
    else
        openDrawerAndChoose(*window, QStringLiteral("drawerEntry_exit"));
    // The question must be open without blocking: close() or the click has to return so that the
    // test can press a button.
    QTRY_VERIFY(window->exitQuestion());
    QMessageBox* question = window->exitQuestion();
    QCOMPARE(question->text(), QStringLiteral("Eine Zahlung läuft gerade. Trotzdem beenden?"));
    QCOMPARE(question->windowModality(), Qt::WindowModal);
    // Buttons are found by object name, which does not change with the language.
    auto* button = question->findChild<QPushButton*>(confirm ? QStringLiteral("exitAnyway") : QStringLiteral("stay"));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    if (confirm) {
        QTRY_COMPARE(_quits, 1);
    } else {
        QTRY_VERIFY(!window->exitQuestion());
        // Gives a quit that comes late the time to show itself before the count is compared with
        // 0.
        QTest::qWait(50);
        QCOMPARE(_quits, 0);
        QVERIFY(window->isVisible());
    }
}

void AppWidgetTest::languageChosenThenExit_isInThePreferencesFile()
{
    ServicesFixture fixture;
    auto window = makeWindow(fixture);
    // Shares the language code de with the default, so the country code CH alone proves that the
    // choice was written.
    chooseLanguage(*window, AppLanguage::Schweizerdeutsch);
    // Waits for the rebuilt switcher first, so that the clicks for Exit go to the new menu button
    // and drawer.
    QTRY_COMPARE(window->findChild<LanguageSwitcher*>()->findChild<LanguageEntryWidget*>()->language(),
                 AppLanguage(AppLanguage::Schweizerdeutsch));
    _quits = 0;
    openDrawerAndChoose(*window, QStringLiteral("drawerEntry_exit"));
    QTRY_COMPARE(_quits, 1);
    QTRY_VERIFY([&] {
        QFile file(fixture.home() + QStringLiteral("/preferences.json"));
        // A file that cannot be opened yet counts as not ready, and the poll goes on.
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray content = file.readAll();
        return content.contains(R"("lang_code": "de")") && content.contains(R"("lang_country": "CH")");
    }());
}

void AppWidgetTest::secondStart_restoresAMinimisedWindow()
{
    ServicesFixture fixture;
    auto window = makeWindow(fixture);
    window->showMinimized();
    QTRY_VERIFY(window->isMinimized());
    // Called directly instead of launching a second process; it has to lift the minimised state as
    // well as show the window.
    window->bringToFront();
    QTRY_VERIFY(!window->isMinimized());
    QVERIFY(window->isVisible());
}

void AppWidgetTest::snackBar_liesOverEveryPage()
{
    ServicesFixture fixture;
    auto window = makeWindow(fixture);
    window->showSnackbarMessage(QStringLiteral("first"));
    window->navigate(AppRoute::impressum);
    // A new page does not cover a message that is showing.
    QVERIFY(window->snackBar().isShowing());
    QCOMPARE(window->snackBar().message(), QStringLiteral("first"));
    QVERIFY(window->snackBar().geometry().bottom() <= window->rect().bottom());
    // childAt returns the topmost child at that point. It must be the bar or something inside it,
    // such as its label; a page lying above would be returned instead.
    const QWidget* atMessage = window->childAt(window->snackBar().geometry().center());
    QVERIFY(atMessage == &window->snackBar() || window->snackBar().isAncestorOf(atMessage));
}

void AppWidgetTest::everyPage_everyControlHasAnAccessibleName()
{
    // Lists with entries, so that the controls of an entry are looked at too.
    ServicesFixture fixture(
        {.documents = {{QStringLiteral("ec_terminals.json"),
                        R"({"all":[{"terminalId":"T1","name":"Theke","ip":"192.0.2.10","kasseNr":1}]})"}}});
    // The pages are built after this, so the one listing terminals can show the entry from the
    // start.
    QTRY_VERIFY(fixture.terminals->isLoaded());
    auto window = makeWindow(fixture);
    window->scaffold()->drawer()->open();
    for (AppRoute route : allAppRoutes) {
        if (!window->hasPage(route))
            continue;
        window->navigate(route);
        // Opened again after each navigation, since choosing a page may close or replace the
        // drawer, and its entries are to be checked too.
        window->scaffold()->drawer()->open();
        QTRY_VERIFY(window->scaffold()->drawer()->isOpen());
        // What a screen reader announces for each control the keyboard can reach.
        for (QWidget* control : window->findChildren<QWidget*>()) {
            // isVisibleTo asks whether the control would show together with the window, so
            // controls on hidden parts are left out.
            if (control->focusPolicy() == Qt::NoFocus || !control->isVisibleTo(window.get()))
                continue;
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY(accessible);
            const QString name = accessible->text(QAccessible::Name);
            // On failure the message gives route, class and object name, as the check itself has
            // no other trace of the control.
            QVERIFY2(!name.trimmed().isEmpty(), qPrintable(routePath(route) + QStringLiteral(": ") +
                                                           QString::fromLatin1(control->metaObject()->className()) +
                                                           QStringLiteral(" ") + control->objectName()));
        }
    }

    // A keyboard-only walk: from the menu button, Tab reaches every control of every page and never stays
    // on a table for a second press (it leaves the table rather than moving from cell to cell).
    window->scaffold()->drawer()->close();
    for (AppRoute route : allAppRoutes) {
        if (!window->hasPage(route))
            continue;
        window->navigate(route);
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QSet<QWidget*> expected;
        for (QWidget* control : window->currentPage()->findChildren<QWidget*>()) {
            // The mask picks policies that include Tab: StrongFocus does, ClickFocus does not. A
            // control with a focus proxy is left out because the focus lands on the proxy instead.
            if ((control->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && control->isEnabled() &&
                control->isVisibleTo(window.get()) && !control->focusProxy())
                expected.insert(control);
        }
        // The walk starts outside the page and ends when the focus comes back here, which marks
        // one full round.
        QWidget* menu = window->scaffold()->menuButton();
        menu->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), menu);
        QSet<QWidget*> reached;
        QWidget* previous = menu;
        // Leaves room for stops outside the page and bounds the loop should the focus not return
        // to the menu: 12 expected controls allow 32 presses.
        const int presses = int(expected.size()) + 20;
        for (int press = 0; press < presses; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            QVERIFY2(focused, qPrintable(routePath(route)));
            if (focused == menu)
                break;
            // Just item views fail when they keep the focus, since they can use Tab to move
            // between cells; other widgets may hold it for a press.
            QVERIFY2(!(focused == previous && qobject_cast<QAbstractItemView*>(focused)),
                     qPrintable(routePath(route) + QStringLiteral(": Tab stays in ") + focused->objectName()));
            reached.insert(focused);
            previous = focused;
        }
        // The order of the stops is not checked, only that no expected control was left out.
        for (QWidget* control : expected)
            QVERIFY2(reached.contains(control), qPrintable(routePath(route) + QStringLiteral(": not reached: ") +
                                                           QString::fromLatin1(control->metaObject()->className()) +
                                                           QStringLiteral(" ") + control->objectName()));
    }
}

void AppWidgetTest::exitQuestion_safeChoiceHasTheFocus_exitIsRed()
{
    ServicesFixture fixture(
        {.preferences = R"("cashguard_sim_mode": true)",
         .documents = {{QStringLiteral("cg_devices.json"), R"({"all":[{"id":"CG1","name":"Kasse","cId":"C1"}]})"}}});
    QTRY_VERIFY(fixture.transactions->isLoaded());
    QTRY_VERIFY(fixture.cashGuard->devicesAreLoaded());
    auto window = makeWindow(fixture);
    // Focus is assigned in active windows only, so the checks on focusWidget() need this here and
    // again for the question.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    fixture.transactions->queueNewTransaction(TransactionStartRequest("P1", "CG1", 500, TransactionType::payment, 1));
    QVERIFY(window->paymentInProgress());
    _quits = 0;
    window->requestExit();
    QTRY_VERIFY(window->exitQuestion());
    QMessageBox* question = window->exitQuestion();
    QVERIFY(QTest::qWaitForWindowActive(question));
    auto* exit = question->findChild<QPushButton*>(QStringLiteral("exitAnyway"));
    QVERIFY(exit);
    QCOMPARE(exit->text(), window->texts().buttonExitAnyway());
    exit->resize(exit->sizeHint());
    // Four pixels in from the left at half height lies beside the centred text, so the background
    // colour is read. The size is set to the hint first so that the spot does not depend on the
    // layout.
    QCOMPARE(exit->grab().toImage().pixel(4, exit->height() / 2), ThemeColors::danger);
    QTRY_COMPARE(QApplication::focusWidget(), question->findChild<QPushButton*>(QStringLiteral("stay")));
    // Enter answers with the focused, safe choice.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!window->exitQuestion());
    QTest::qWait(50);
    QCOMPARE(_quits, 0);
}

void AppWidgetTest::menuButton_enterAndSpaceOpenTheDrawer_data()
{
    QTest::addColumn<int>("key");
    // The main and the keypad Enter are different key codes, so a handler for one does not cover
    // the other.
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void AppWidgetTest::menuButton_enterAndSpaceOpenTheDrawer()
{
    QFETCH(int, key);
    ServicesFixture fixture;
    auto window = makeWindow(fixture);
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto* menu = window->findChild<QAbstractButton*>(QStringLiteral("menuButton"));
    menu->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(menu->hasFocus());
    // A real keypad key carries this modifier, so the test sends it as well.
    QTest::keyClick(menu, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QTRY_VERIFY(window->scaffold()->drawer()->isOpen());
}

void AppWidgetTest::drawer_marksAndFocusesTheCurrentPage_data()
{
    QTest::addColumn<AppRoute>("route");
    for (AppRoute route : allAppRoutes)
        QTest::addRow("%s", qPrintable(routePath(route))) << route;
}

void AppWidgetTest::drawer_marksAndFocusesTheCurrentPage()
{
    QFETCH(AppRoute, route);
    ServicesFixture fixture;
    auto window = makeWindow(fixture);
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->navigate(route);
    DrawerWidget* drawer = window->scaffold()->drawer();
    const QString name = QStringLiteral("drawerEntry_") + routePath(route).mid(1);
    // Compares both ways for each entry: the one for the current route is checked and all others
    // are not.
    for (QPushButton* entry : drawer->entries())
        QVERIFY2(entry->isChecked() == (entry->objectName() == name), qPrintable(entry->objectName()));
    QCOMPARE(drawer->currentEntry()->objectName(), name);
    // The mark is visual, so the description must tell screen readers the same.
    QCOMPARE(drawer->currentEntry()->accessibleDescription(), window->texts().drawerCurrentPage());
    drawer->open();
    QTRY_COMPARE(QApplication::focusWidget(), drawer->currentEntry());
    // Chosen again, it opens the page anew and stays marked.
    QTest::keyClick(drawer->currentEntry(), Qt::Key_Space);
    // Opening the page anew may replace the drawer, so a different drawer counts as done too. From
    // here the old pointer is compared but no longer followed.
    QTRY_VERIFY(!window->scaffold()->drawer()->isOpen() || window->scaffold()->drawer() != drawer);
    QTRY_VERIFY(window->scaffold()->drawer()->currentEntry());
    QVERIFY(window->scaffold()->drawer()->currentEntry()->isChecked());
    QCOMPARE(window->scaffold()->drawer()->currentEntry()->objectName(), name);
}

void AppWidgetTest::navigation_focusGoesToThePagesFirstControl_data()
{
    QTest::addColumn<QString>("entry");
    for (AppRoute route : allAppRoutes)
        QTest::addRow("%s", qPrintable(routePath(route))) << QStringLiteral("drawerEntry_") + routePath(route).mid(1);
}

void AppWidgetTest::navigation_focusGoesToThePagesFirstControl()
{
    QFETCH(QString, entry);
    ServicesFixture fixture;
    auto window = makeWindow(fixture);
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // By keyboard: the menu button, then the entry.
    auto* menu = window->findChild<QAbstractButton*>(QStringLiteral("menuButton"));
    menu->setFocus(Qt::TabFocusReason);
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(window->scaffold()->drawer()->isOpen());
    auto* chosen = window->findChild<QPushButton*>(entry);
    QVERIFY(chosen);
    // Puts the focus straight on the entry instead of walking there with Tab; Return then chooses
    // it.
    chosen->setFocus(Qt::TabFocusReason);
    const QPointer<QWidget> before = window->currentPage();
    QTest::keyClick(chosen, Qt::Key_Return);
    QTRY_VERIFY(before.isNull());
    // Read without waiting: the focus must already be placed when the old page is gone.
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    QWidget* first = window->scaffold()->firstPageControl();
    if (!first) {
        // A page without controls (the imprint): the keyboard starts again at the menu.
        QCOMPARE(focused->objectName(), QStringLiteral("menuButton"));
        return;
    }
    // Setting the focus on a control with a proxy gives it to the proxy, so the proxy is what must
    // be found.
    QCOMPARE(focused, first->focusProxy() ? first->focusProxy() : first);
    QVERIFY(window->currentPage()->isAncestorOf(focused));
}

void AppWidgetTest::languageChange_focusStaysOnTheSwitcher_andDropsTheSnackBar()
{
    ServicesFixture fixture;
    auto window = makeWindow(fixture);
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    int closed = 0;
    // The callback counts how often the message is reported as closed. Its four seconds are long
    // enough for the language change to come first.
    window->showSnackbarMessage(window->texts().snackbarMessageTerminalLinkCopied(), [&closed] { ++closed; });
    QVERIFY(window->snackBar().isShowing());
    const QPointer<LanguageSwitcher> switcher = window->findChild<LanguageSwitcher*>();
    switcher->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(switcher->hasFocus());
    chooseLanguage(*window, AppLanguage::English);
    QTRY_VERIFY(switcher.isNull());
    QTRY_COMPARE(window->texts().localeName(), QStringLiteral("en"));
    QVERIFY(!window->snackBar().isShowing());
    // Dropping the bar in the rebuild must still run the callback, and just once, so that whoever
    // showed the message hears of its end.
    QCOMPARE(closed, 1);
    auto* shown = window->findChild<LanguageSwitcher*>();
    QVERIFY(shown);
    // The window's focus: the offscreen platform does not give the activation back after the menu's popup.
    QTRY_COMPARE(window->focusWidget(), static_cast<QWidget*>(shown));
}

// Supplies main() with a QApplication. The .moc file is included because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_MAIN(AppWidgetTest)
#include "AppWidgetTest.moc"
