/*
 * Tests the navigation drawer by itself in a bare host widget, and then the scaffold that joins
 * the application bar, the page, the bottom bar and the drawer. The drawer tests build their
 * widget through one helper whose callbacks write into a Reports record, so a test acts with mouse
 * or keys and then compares what was recorded. Most of them switch the animation off, which lets
 * them check the result of opening or closing without waiting. Widgets are found by object name,
 * so those names are part of what is tested.
 */
#include "gui/widgets/AppScaffold.h"
#include "gui/widgets/BottomBarWidget.h"
#include "gui/widgets/DrawerWidget.h"
#include "gui/widgets/LanguageSwitcher.h"
#include "gui/widgets/ToggleSwitch.h"
#include "l10n/AppLocalizations.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <vector>

// Lets AppRoute travel in a QVariant, which the test data columns and QFETCH need. It has to stand
// outside any namespace.
Q_DECLARE_METATYPE(AppRoute)

namespace {
// What the drawer reported, and whether it was still open at the time.
struct Reports
{
    // Filled in by _drawer once the drawer exists; the callbacks follow it at the moment an entry
    // is chosen.
    const DrawerWidget* drawer = nullptr;
    std::vector<AppRoute> navigated;
    int exits = 0;
    // Gets one value per report, whether navigation or exit. Comparing it with a single false
    // shows both that the drawer had closed first and that exactly one report came.
    std::vector<bool> openWhenReported;
};

// Reduces the entries to their names, so that one comparison covers their number, their identity
// and their order.
QStringList objectNames(const std::vector<QPushButton*>& entries)
{
    QStringList names;
    for (const QPushButton* entry : entries) {
        names << entry->objectName();
    }
    return names;
}

// Asked anew before each key, because the key before may have moved the focus. It is null while no
// window of the application has the focus, so tests that use the result first wait for their
// window to become active.
QWidget* focused()
{
    return QApplication::focusWidget();
}

// The complete drawer from top to bottom. It serves as the expected list when every page exists
// and as the list of names to search for when some are missing.
const QStringList allEntries{u"drawerEntry_dashboard"_qs,
                             u"drawerEntry_terminals"_qs,
                             u"drawerEntry_easyzvtconf"_qs,
                             u"drawerEntry_cashguard"_qs,
                             u"drawerEntry_customerDisplayConfig"_qs,
                             u"drawerEntry_info"_qs,
                             u"drawerEntry_impressum"_qs,
                             u"drawerEntry_exit"_qs};
} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills a table first, and the
// slot of the same name then runs once per row. Helpers therefore belong in the plain private
// section, where they are not taken for tests.
class AppScaffoldTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void drawer_showsEntriesForExistingPagesInOrder_data();
    void drawer_showsEntriesForExistingPagesInOrder();
    void drawer_headerAndTexts();
    void drawer_choosingAnEntry_closesThenReportsOnce_data();
    void drawer_choosingAnEntry_closesThenReportsOnce();
    void drawer_dismissing_data();
    void drawer_dismissing();
    void drawer_keyboard_goesRoundTheEntries();
    void drawer_animated_endsOpenThenHidden();
    void drawer_followsTheHostsSize();

    void scaffold_layout_barContentBottomBar();
    void scaffold_tab_followsTheBarThenTheContent();
    void scaffold_passesChoicesToTheCaller();

private:
    // Without hasPage every entry is expected, and with 0 for animationMs opening and closing are
    // complete when the call returns.
    DrawerWidget* _drawer(QWidget& host, Reports& reports, std::function<bool(AppRoute)> hasPage = {},
                          int animationMs = 0);

    // Shared by all tests and handed on by dereferencing, so it has to be set before the first of
    // them runs.
    std::unique_ptr<AppLocalizations> _texts;
};

void AppScaffoldTest::initTestCase()
{
    // The expected texts are read from this same object, so the tests compare against no English
    // wording of their own. If the check below fails, Qt Test runs none of the test functions.
    _texts = lookupAppLocalizations(u"en");
    QVERIFY(_texts);
}

// The callbacks refer to reports, so the record has to be alive whenever an entry can be chosen.
DrawerWidget* AppScaffoldTest::_drawer(QWidget& host, Reports& reports, std::function<bool(AppRoute)> hasPage,
                                       int animationMs)
{
    auto* drawer = new DrawerWidget({.host = &host,
                                     .texts = *_texts,
                                     .versionText = u"v9.8.7 build 6"_qs,
                                     .hasPage = std::move(hasPage),
                                     .onNavigate =
                                         [&reports](AppRoute route) {
                                             reports.navigated.push_back(route);
                                             reports.openWhenReported.push_back(reports.drawer->isOpen());
                                         },
                                     .onExit =
                                         [&reports] {
                                             ++reports.exits;
                                             reports.openWhenReported.push_back(reports.drawer->isOpen());
                                         },
                                     .animationMs = animationMs});
    // Set only now because the callbacks are written before the drawer exists. They reach it
    // through this pointer, and it must be in place before the first entry is chosen.
    reports.drawer = drawer;
    return drawer;
}

void AppScaffoldTest::drawer_showsEntriesForExistingPagesInOrder_data()
{
    QTest::addColumn<QList<AppRoute>>("missing");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("every page") << QList<AppRoute>{} << allEntries;
    QTest::newRow("no CashGuard, no customer display")
        << QList<AppRoute>{AppRoute::cashguard, AppRoute::customerDisplayConfig}
        << QStringList{u"drawerEntry_dashboard"_qs, u"drawerEntry_terminals"_qs, u"drawerEntry_easyzvtconf"_qs,
                       u"drawerEntry_info"_qs,      u"drawerEntry_impressum"_qs, u"drawerEntry_exit"_qs};
    // Exit stays even here: it is not a route, so a missing page cannot take it away.
    QTest::newRow("only the imprint") << QList<AppRoute>{AppRoute::dashboard,
                                                         AppRoute::terminals,
                                                         AppRoute::easyzvtconf,
                                                         AppRoute::cashguard,
                                                         AppRoute::customerDisplayConfig,
                                                         AppRoute::info}
                                      << QStringList{u"drawerEntry_impressum"_qs, u"drawerEntry_exit"_qs};
}

void AppScaffoldTest::drawer_showsEntriesForExistingPagesInOrder()
{
    QFETCH(QList<AppRoute>, missing);
    QFETCH(QStringList, shown);
    QWidget host;
    host.resize(800, 600);
    Reports reports;
    // The reference to missing holds because missing is declared before host and so outlives it.
    DrawerWidget* drawer = _drawer(host, reports, [&missing](AppRoute route) { return !missing.contains(route); });
    host.show();
    // Being exposed is enough where only the mouse or direct calls are used. The tests that press
    // keys wait for the active window instead, as the focus depends on it.
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    drawer->open();

    QCOMPARE(objectNames(drawer->entries()), shown);
    int previousBottom = 0;
    for (QPushButton* entry : drawer->entries()) {
        QVERIFY2(entry->isVisible(), qPrintable(entry->objectName()));
        QCOMPARE(entry->height(), 48);
        // Entries must run downwards, with gaps allowed. QRect's bottom is y + height - 1, so an
        // entry at y 100 that is 48 high ends at 147, and the next may not start above that. The
        // positions are relative to the parent, so this compares entries that lie in the same one.
        QVERIFY(entry->y() >= previousBottom);
        previousBottom = entry->geometry().bottom();
    }
    for (const QString& name : allEntries) {
        if (!shown.contains(name)) {
            // Searches the whole drawer and not just entries(): a missing page must have no widget
            // at all, not merely one that is hidden or left off the list.
            QVERIFY2(!drawer->findChild<QWidget*>(name), qPrintable(name));
        }
    }
}

void AppScaffoldTest::drawer_headerAndTexts()
{
    QWidget host;
    host.resize(800, 600);
    Reports reports;
    DrawerWidget* drawer = _drawer(host, reports);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    drawer->open();

    QStringList texts;
    for (const QPushButton* entry : drawer->entries()) {
        QVERIFY(!entry->icon().isNull());
        // The name read out by a screen reader has to match what is on the button.
        QCOMPARE(entry->accessibleName(), entry->text());
        texts << entry->text();
    }
    // CashGuard is a product name, the same in every language.
    QCOMPARE(texts, (QStringList{_texts->drawerDashboard(), _texts->drawerTerminals(), _texts->drawerEasyZvt(),
                                 u"CashGuard"_qs, _texts->drawerCustomerDisplay(), _texts->drawerAppInfo(),
                                 _texts->imprint(), _texts->drawerExit()}));
    auto* icon = drawer->findChild<QLabel*>(QStringLiteral("drawerIcon"));
    QVERIFY(icon);
    QCOMPARE(icon->accessibleName(), u"MORVA"_qs);
    // The device independent size divides out the screen's scale: a pixmap 96 pixels high at a
    // ratio of 2 counts as 48, so the check holds on scaled screens too.
    QCOMPARE(icon->pixmap().deviceIndependentSize().height(), 48.0);
    auto* version = drawer->findChild<QLabel*>(QStringLiteral("drawerVersion"));
    QVERIFY(version);
    QCOMPARE(version->text(), u"v9.8.7 build 6"_qs);
    // Checks the stacking from top to bottom: icon, version, first entry. The strict comparison
    // rules out any overlap.
    QVERIFY(version->geometry().top() > icon->geometry().bottom());
    QVERIFY(drawer->entries().front()->geometry().top() > version->geometry().bottom());
}

void AppScaffoldTest::drawer_choosingAnEntry_closesThenReportsOnce_data()
{
    QTest::addColumn<QString>("entry");
    // 0 for a click.
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("exits");
    QTest::addColumn<AppRoute>("route");
    QTest::newRow("dashboard, click") << u"drawerEntry_dashboard"_qs << 0 << false << AppRoute::dashboard;
    // Return on the main keyboard and Enter on the keypad are different key codes, so each gets a
    // row of its own further down.
    QTest::newRow("terminals, Enter") << u"drawerEntry_terminals"_qs << int(Qt::Key_Return) << false
                                      << AppRoute::terminals;
    QTest::newRow("EasyZVT, Space") << u"drawerEntry_easyzvtconf"_qs << int(Qt::Key_Space) << false
                                    << AppRoute::easyzvtconf;
    QTest::newRow("CashGuard, click") << u"drawerEntry_cashguard"_qs << 0 << false << AppRoute::cashguard;
    QTest::newRow("customer display, click")
        << u"drawerEntry_customerDisplayConfig"_qs << 0 << false << AppRoute::customerDisplayConfig;
    QTest::newRow("info, keypad Enter") << u"drawerEntry_info"_qs << int(Qt::Key_Enter) << false << AppRoute::info;
    QTest::newRow("imprint, click") << u"drawerEntry_impressum"_qs << 0 << false << AppRoute::impressum;
    // The route is a mere filler in the exit rows: when exits is true, the test expects no
    // navigation at all.
    QTest::newRow("exit, click") << u"drawerEntry_exit"_qs << 0 << true << AppRoute::dashboard;
    QTest::newRow("exit, Enter") << u"drawerEntry_exit"_qs << int(Qt::Key_Return) << true << AppRoute::dashboard;
}

void AppScaffoldTest::drawer_choosingAnEntry_closesThenReportsOnce()
{
    QFETCH(QString, entry);
    QFETCH(int, key);
    QFETCH(bool, exits);
    QFETCH(AppRoute, route);
    QWidget host;
    host.resize(800, 600);
    Reports reports;
    DrawerWidget* drawer = _drawer(host, reports);
    host.show();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    drawer->open();
    auto* button = drawer->findChild<QPushButton*>(entry);
    QVERIFY(button);

    if (key == 0) {
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        // The key is sent straight to the button, but the focus is set as well, so the button is
        // in the state it has when a user reaches it with Tab.
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key(key));
    }

    QCOMPARE(reports.exits, exits ? 1 : 0);
    // The two kinds of report exclude each other: a page entry must leave exits at 0, and the exit
    // entry must leave this list empty.
    QCOMPARE(reports.navigated, exits ? std::vector<AppRoute>{} : std::vector<AppRoute>{route});
    QCOMPARE(reports.openWhenReported, std::vector<bool>{false});
    QVERIFY(!drawer->isOpen());
    // Can be checked at once only because the drawer was built without animation; with one it
    // stays visible until it has slid out.
    QVERIFY(!drawer->isVisible());
}

void AppScaffoldTest::drawer_dismissing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("staysOpen");
    // The names in the first column are matched in the test, where anything other than "escape"
    // and "dim" ends up as a click on the panel.
    QTest::newRow("Escape") << u"escape"_qs << false;
    QTest::newRow("click on the dimmed area") << u"dim"_qs << false;
    QTest::newRow("click on the panel beside the entries") << u"panel"_qs << true;
}

void AppScaffoldTest::drawer_dismissing()
{
    QFETCH(QString, how);
    QFETCH(bool, staysOpen);
    QWidget host;
    host.resize(800, 600);
    Reports reports;
    DrawerWidget* drawer = _drawer(host, reports);
    host.show();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    drawer->open();
    QVERIFY(drawer->isVisible());
    QCOMPARE(drawer->geometry(), host.rect());

    if (how == u"escape") {
        // Sent to the widget with the focus, which is an entry once the drawer is open, so this
        // also shows that Escape works from there.
        QTest::keyClick(focused(), Qt::Key_Escape);
    } else if (how == u"dim") {
        // The panel covers the left 280 of the 800, so x 600 falls on the dimmed part.
        QTest::mouseClick(drawer, Qt::LeftButton, {}, QPoint(600, 300));
    } else {
        QWidget* panel = drawer->panel();
        // Half way across and 10 above the lower edge, to miss the entries. If the point did hit
        // one, the drawer would close and the report would fail the checks below.
        QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(panel->width() / 2, panel->height() - 10));
    }

    QCOMPARE(drawer->isOpen(), staysOpen);
    QCOMPARE(drawer->isVisible(), staysOpen);
    // Dismissing is not a choice, so neither callback may run in any of the three cases.
    QVERIFY(reports.navigated.empty());
    QCOMPARE(reports.exits, 0);
}

void AppScaffoldTest::drawer_keyboard_goesRoundTheEntries()
{
    QWidget host;
    host.resize(800, 600);
    // Has two parts to play: it is the page's focusable widget that Tab must not reach while the
    // drawer is open, and the place the focus has to return to afterwards.
    auto* before = new QLineEdit(&host);
    Reports reports;
    DrawerWidget* drawer = _drawer(host, reports);
    host.show();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    before->setFocus();
    QCOMPARE(focused(), before);

    drawer->open();
    // Opening moves the focus to the first entry without any key being pressed.
    QCOMPARE(focused()->objectName(), u"drawerEntry_dashboard"_qs);
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused()->objectName(), u"drawerEntry_terminals"_qs);
    QTest::keyClick(focused(), Qt::Key_Down);
    QCOMPARE(focused()->objectName(), u"drawerEntry_easyzvtconf"_qs);
    // Mixes the two ways of going back: Up leads from EasyZVT to terminals, and Backtab from there
    // to the dashboard.
    QTest::keyClick(focused(), Qt::Key_Up);
    QTest::keyClick(focused(), Qt::Key_Backtab);
    QCOMPARE(focused()->objectName(), u"drawerEntry_dashboard"_qs);
    // Round from the first to the last, and on to the first again: the page under the dimming is not reached.
    QTest::keyClick(focused(), Qt::Key_Up);
    QCOMPARE(focused()->objectName(), u"drawerEntry_exit"_qs);
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused()->objectName(), u"drawerEntry_dashboard"_qs);
    // Backtab wraps from the dashboard round to exit, and Up then goes one back to the imprint.
    QTest::keyClick(focused(), Qt::Key_Backtab);
    QTest::keyClick(focused(), Qt::Key_Up);
    QCOMPARE(focused()->objectName(), u"drawerEntry_impressum"_qs);
    QTest::keyClick(focused(), Qt::Key_Return);

    QCOMPARE(reports.navigated, std::vector<AppRoute>{AppRoute::impressum});
    // The focus goes back to where it was before the drawer opened.
    QCOMPARE(focused(), before);
}

void AppScaffoldTest::drawer_animated_endsOpenThenHidden()
{
    QWidget host;
    host.resize(800, 600);
    Reports reports;
    // Long enough for the states in between to exist, which the tests without animation never see.
    DrawerWidget* drawer = _drawer(host, reports, {}, 200);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    drawer->open();
    // isOpen tells where the drawer is heading and changes at once, while openness follows the
    // movement and is therefore waited for. Closing works the same way: isOpen turns false
    // immediately, but the widget stays visible until the end.
    QVERIFY(drawer->isOpen());
    QVERIFY(drawer->isVisible());
    QTRY_COMPARE(drawer->openness(), 1.0);
    QCOMPARE(drawer->panel()->x(), 0);

    drawer->close();
    QVERIFY(!drawer->isOpen());
    QTRY_VERIFY(!drawer->isVisible());
    // QRect's right is x + width - 1, so -1 means the panel lies just outside the left edge: 280
    // wide, it stands at x -280.
    QCOMPARE(drawer->panel()->geometry().right(), -1);
}

void AppScaffoldTest::drawer_followsTheHostsSize()
{
    QWidget host;
    host.resize(800, 600);
    Reports reports;
    DrawerWidget* drawer = _drawer(host, reports);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    drawer->open();
    // The panel keeps its width of 280 and takes its height from the host, as the second size
    // below confirms.
    QCOMPARE(drawer->panel()->geometry(), QRect(0, 0, 280, 600));

    host.resize(1200, 900);

    // Waits for the drawer, as the host's new size may arrive only through the event loop. The
    // panel is then compared without waiting, so it has to be laid out along with the drawer.
    QTRY_COMPARE(drawer->geometry(), QRect(0, 0, 1200, 900));
    QCOMPARE(drawer->panel()->geometry(), QRect(0, 0, 280, 900));
}

void AppScaffoldTest::scaffold_layout_barContentBottomBar()
{
    auto* content = new QLabel(u"page"_qs);
    AppScaffold scaffold({.content = content, .texts = *_texts, .drawerAnimationMs = 0});
    scaffold.resize(1000, 700);
    scaffold.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scaffold));

    QCOMPARE(scaffold.content(), content);
    auto* bar = scaffold.findChild<QWidget*>(QStringLiteral("appBar"));
    auto* bottom = scaffold.findChild<BottomBarWidget*>();
    QVERIFY(bar && bottom);
    // The bars take 56 and 40 of the height of 700, which leaves 604 for the middle. Less 16 on
    // every side, the page is 968 by 572 at (16, 72).
    QCOMPARE(bar->geometry(), QRect(0, 0, 1000, 56));
    QCOMPARE(bottom->geometry(), QRect(0, 660, 1000, 40));
    // The page lies on the background with a margin of 16 all round.
    QCOMPARE(content->geometry(), QRect(16, 56 + 16, 1000 - 2 * 16, 604 - 2 * 16));

    // Along the bar: menu button, logo, then at the end autostart and language, 12 from the edge.
    const auto xOf = [&](const QString& name) {
        auto* widget = bar->findChild<QWidget*>(name);
        // Mapped to the bar, so that widgets nested at different depths can be compared. A missing
        // widget gives -1; as the menu button must be at 0 or more and each next one further
        // right, the chain of checks fails for any that is missing.
        return widget ? widget->mapTo(bar, QPoint(0, 0)).x() : -1;
    };
    auto* logo = bar->findChild<QLabel*>(QStringLiteral("logo"));
    QVERIFY(logo);
    QCOMPARE(logo->accessibleName(), u"MORVA"_qs);
    QCOMPARE(logo->pixmap().deviceIndependentSize().height(), 22.0);
    QVERIFY(xOf(u"menuButton"_qs) >= 0);
    QVERIFY(xOf(u"menuButton"_qs) < xOf(u"logo"_qs));
    QVERIFY(xOf(u"logo"_qs) < xOf(u"autostartSwitch"_qs));
    QVERIFY(xOf(u"autostartSwitch"_qs) < xOf(u"languageSwitcher"_qs));
    auto* language = bar->findChild<QWidget*>(QStringLiteral("languageSwitcher"));
    // The bar's last pixel column is 999, as right() is one less than x + width; with 12 left
    // free, the switcher ends at 987.
    QCOMPARE(language->geometry().right(), 1000 - 1 - 12);
    // The autostart sits at the end, not beside the logo.
    QVERIFY(xOf(u"autostartSwitch"_qs) > 500);

    scaffold.drawer()->open();
    // The drawer covers the two bars as well, not just the page between them.
    QCOMPARE(scaffold.drawer()->geometry(), scaffold.rect());
    QVERIFY(scaffold.drawer()->isVisible());
}

void AppScaffoldTest::scaffold_tab_followsTheBarThenTheContent()
{
    auto* content = new QLineEdit;
    AppScaffold scaffold({.content = content, .texts = *_texts, .drawerAnimationMs = 0});
    scaffold.resize(1000, 700);
    scaffold.show();
    QVERIFY(QTest::qWaitForWindowActive(&scaffold));
    auto* menuButton = scaffold.findChild<QWidget*>(QStringLiteral("menuButton"));
    QVERIFY(menuButton);
    QCOMPARE(menuButton->accessibleName(), u"Menu"_qs);
    menuButton->setFocus(Qt::TabFocusReason);

    QStringList order;
    // Three steps lead from the menu button over the two controls at the end of the bar into the
    // page.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(focused(), Qt::Key_Tab);
        order << focused()->objectName();
    }

    // The line edit has no object name, so the last one is empty; the next check makes sure that
    // it really is the page.
    QCOMPARE(order, (QStringList{u"autostartSwitch"_qs, u"languageSwitcher"_qs, QString()}));
    QCOMPARE(focused(), content);
    // The menu button opens the drawer from the keyboard too.
    menuButton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(menuButton, Qt::Key_Space);
    QVERIFY(scaffold.drawer()->isOpen());
    QCOMPARE(focused()->objectName(), u"drawerEntry_dashboard"_qs);
    QTest::keyClick(focused(), Qt::Key_Escape);
    // The focus returns to whatever had it before opening, here the menu button.
    QCOMPARE(focused(), menuButton);
}

void AppScaffoldTest::scaffold_passesChoicesToTheCaller()
{
    std::vector<AppRoute> navigated;
    std::vector<AppLanguage> languages;
    std::vector<bool> autostarts;
    int exits = 0;
    // Designated initializers must follow the order in which the fields are declared, so a new one
    // has to be put in its proper place. Terminals is left out to show that hasPage reaches the
    // drawer.
    AppScaffold scaffold({.content = new QWidget,
                          .texts = *_texts,
                          .language = AppLanguage::Nederlands,
                          .autostart = true,
                          .versionText = u"v1.0.0 build 1"_qs,
                          .hasPage = [](AppRoute route) { return route != AppRoute::terminals; },
                          .onNavigate = [&navigated](AppRoute route) { navigated.push_back(route); },
                          .onLanguageChosen = [&languages](AppLanguage language) { languages.push_back(language); },
                          .onAutostartToggled = [&autostarts](bool on) { autostarts.push_back(on); },
                          .onExit = [&exits] { ++exits; },
                          .drawerAnimationMs = 0});
    scaffold.resize(1000, 700);
    scaffold.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scaffold));
    auto* toggle = scaffold.findChild<ToggleSwitch*>(QStringLiteral("autostartSwitch"));
    auto* switcher = scaffold.findChild<LanguageSwitcher*>();
    QVERIFY(toggle && switcher);
    QVERIFY(toggle->isChecked());
    QCOMPARE(toggle->accessibleName(), _texts->autostart());
    // QCOMPARE wants the same type on both sides, hence the explicit AppLanguage.
    QCOMPARE(switcher->current(), AppLanguage(AppLanguage::Nederlands));

    QTest::mouseClick(toggle, Qt::LeftButton);
    switcher->openMenu();
    // The menu's actions stand in language order, so the language's value serves as the index. The
    // line is reached only because openMenu returns while the menu is still open.
    switcher->menu()->actions()[AppLanguage::Czech]->trigger();
    QTest::mouseClick(scaffold.findChild<QWidget*>(QStringLiteral("menuButton")), Qt::LeftButton);
    QVERIFY(scaffold.drawer()->isOpen());
    QVERIFY(!scaffold.drawer()->findChild<QWidget*>(QStringLiteral("drawerEntry_terminals")));
    QTest::mouseClick(scaffold.drawer()->findChild<QWidget*>(QStringLiteral("drawerEntry_info")), Qt::LeftButton);
    // Choosing the info entry has closed the drawer, so it must be opened again before exit can be
    // clicked.
    QTest::mouseClick(scaffold.findChild<QWidget*>(QStringLiteral("menuButton")), Qt::LeftButton);
    QTest::mouseClick(scaffold.drawer()->findChild<QWidget*>(QStringLiteral("drawerEntry_exit")), Qt::LeftButton);

    // The switch started on, so the single click reports false, and nothing was reported for the
    // initial state.
    QCOMPARE(autostarts, std::vector<bool>{false});
    QCOMPARE(languages, std::vector<AppLanguage>{AppLanguage::Czech});
    QCOMPARE(navigated, std::vector<AppRoute>{AppRoute::info});
    QCOMPARE(exits, 1);
    QCOMPARE(scaffold.drawer()->findChild<QLabel*>(QStringLiteral("drawerVersion"))->text(), u"v1.0.0 build 1"_qs);
}

// Supplies a main that creates the QApplication the widgets need. As the class with Q_OBJECT is
// defined in a .cpp, the code moc generates for it has to be included below, or the test would not
// link.
QTEST_MAIN(AppScaffoldTest)
#include "AppScaffoldTest.moc"
