/*
 * Exercises the window's small widgets and the pictures they draw with. The widget tests build
 * their subject from an options struct, find its parts by class or object name, and compare the
 * outcome of a click, a key or the given values with what is on screen and what the callback
 * reported. Widgets that receive input are first shown and waited for until exposed. The picture
 * tests tie the files of the resource folder to the heights the window asks for, so a missing,
 * empty or wrongly sized rendition fails here.
 */
#include "gui/widgets/Assets.h"
#include "gui/widgets/AutostartSwitchWidget.h"
#include "gui/widgets/BottomBarWidget.h"
#include "gui/widgets/LanguageEntryWidget.h"
#include "gui/widgets/LanguageSwitcher.h"
#include "gui/widgets/ToggleSwitch.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QWidgetAction>

#include <vector>

namespace {
// A string_view need not end in a null character, so its length is passed along with the pointer.
QString utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// How many pixels of an image are not transparent: a drawing can render and still show nothing.
int paintedPixels(const QImage& image)
{
    // Any alpha above zero counts, however faint. A 2 by 2 image with one half-transparent pixel
    // and three clear ones gives 1; a null image has no rows and gives 0.
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    return painted;
}

QWidget* rowOf(QAction* action)
{
    // The cast is unchecked: the action must be a QWidgetAction, as the rows of the language menu
    // are. With a plain QAction the behaviour is undefined.
    return static_cast<QWidgetAction*>(action)->defaultWidget();
}
} // namespace

// QTest::addColumn accepts only types known to the meta-type system, so this has to stand before
// the first table with an AppLanguage column.
Q_DECLARE_METATYPE(AppLanguage)

class ShellWidgetsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with its table by name: the slot ending in _data runs first, then the
    // slot without the ending runs once per row. Renaming one of a pair means renaming both.
    void everyPicture_isAValidDrawing_data();
    void everyPicture_isAValidDrawing();
    void picturesTheCodeNames_exist_data();
    void picturesTheCodeNames_exist();
    void unknownPicture_givesNoPixmap();
    void languageEntry_showsFlagAndName_data();
    void languageEntry_showsFlagAndName();
    void languageSwitcher_showsCurrentAndListsAllInMenuOrder();
    void languageSwitcher_opens_data();
    void languageSwitcher_opens();
    void languageSwitcher_choosing_reportsTheLanguageOnce_data();
    void languageSwitcher_choosing_reportsTheLanguageOnce();
    void autostart_toggle_reportsTheNewValue_data();
    void autostart_toggle_reportsTheNewValue();
    void bottomBar_noticeRunsToTodaysYear_data();
    void bottomBar_noticeRunsToTodaysYear();
    void bottomBar_withoutADate_readsTheClock();
};

void ShellWidgetsTest::everyPicture_isAValidDrawing_data()
{
    QTest::addColumn<QString>("file");
    const QStringList names = QDir(Assets::folder.toString()).entryList(QDir::Files);
    // An empty listing, as when the resources are not linked in or the folder has moved, has to
    // fail here, because a table without rows would check no picture.
    QVERIFY(!names.isEmpty());
    for (const QString& name : names) {
        // The tag is the bare file name, so that a failure names the picture, while the column
        // holds the path to load.
        QTest::newRow(qPrintable(name)) << Assets::path(name);
    }
}

void ShellWidgetsTest::everyPicture_isAValidDrawing()
{
    QFETCH(QString, file);
    // "<stem>_<height>.png", or "<stem>_<height>@2x.png" with twice as many pixels.
    const QRegularExpression name(QStringLiteral("_(\\d+)(@2x)?\\.png$"));
    const QRegularExpressionMatch match = name.match(file);
    // A file whose name does not fit the pattern is a failure too, so nothing but such renditions
    // may be put into the folder.
    QVERIFY2(match.hasMatch(), qPrintable(file));

    const QImage image(file);

    QVERIFY(!image.isNull());
    const int height = match.captured(1).toInt() * (match.captured(2).isEmpty() ? 1 : 2);
    QCOMPARE(image.height(), height);
    QVERIFY(paintedPixels(image) > 0);
}

void ShellWidgetsTest::picturesTheCodeNames_exist_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("height");
    QTest::newRow("logo") << Assets::logo() << 22;
    QTest::newRow("app icon") << Assets::appIcon() << 48;
    // The rows follow AppLanguage::values(), so a language added there without a flag fails
    // without any change to this table.
    for (AppLanguage language : AppLanguage::values()) {
        QTest::newRow(qPrintable(QStringLiteral("flag ") + utf8(language.name()))) << Assets::flag(language) << 20;
    }
    // The icons are listed by hand, so a new icon needs an entry here to have its 20 pixel
    // renditions checked.
    for (const char16_t* icon : {u"dashboard", u"tree", u"gear", u"coin", u"display", u"info", u"at", u"exit", u"menu",
                                 u"copy", u"check", u"error", u"dropdown"}) {
        QTest::newRow(qPrintable(QStringLiteral("icon ") + QString::fromUtf16(icon))) << Assets::iconFile(icon) << 20;
    }
}

void ShellWidgetsTest::picturesTheCodeNames_exist()
{
    QFETCH(QString, file);
    QFETCH(int, height);

    // At the height the window shows it, the picture is its rendition as it is, for both pixel ratios
    // (compared premultiplied, as a pixmap keeps it).
    const QString stem = file.chopped(4);
    const QImage plain(stem + QStringLiteral("_%1.png").arg(height));
    const QImage dense(stem + QStringLiteral("_%1@2x.png").arg(height));
    QVERIFY2(!plain.isNull() && !dense.isNull(), qPrintable(file));
    QCOMPARE(Assets::pixmap(file, height).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             plain.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    const QPixmap sharp = Assets::pixmap(file, height, 2.0);
    // The pixmap has to carry its ratio as well as the additional pixels; with a ratio of 1 the
    // same picture would be laid out at twice its size.
    QCOMPARE(sharp.devicePixelRatio(), 2.0);
    QCOMPARE(sharp.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             dense.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // Between the rendered sizes, the next larger rendition is scaled down; the proportions stay.
    const QPixmap between = Assets::pixmap(file, height, 1.5);
    // The height is counted in real pixels here: 20 becomes 30, 22 becomes 33 and 48 becomes 72.
    QCOMPARE(between.height(), qRound(height * 1.5));
    // The scaled width is a whole number while the exact one may not be, so a difference of up to
    // one pixel is allowed. A plain width of 25 asks for 37.5, which both 37 and 38 meet.
    QVERIFY(qAbs(between.width() - plain.width() * 1.5) <= 1.0);
    QVERIFY(paintedPixels(between.toImage()) > 0);
}

void ShellWidgetsTest::unknownPicture_givesNoPixmap()
{
    // An unknown name gives an empty list and a null pixmap, and so does a known picture asked for
    // at height 0 give a null pixmap; callers can test for isNull().
    QVERIFY(Assets::renditions(Assets::iconFile(u"no_such_icon")).isEmpty());
    QVERIFY(Assets::pixmap(Assets::iconFile(u"no_such_icon"), 20).isNull());
    QVERIFY(Assets::pixmap(Assets::logo(), 0).isNull());
    // "icon_at" is not "icon_at_…": only the renditions of that one drawing count.
    for (const QString& file : Assets::renditions(Assets::iconFile(u"at")))
        QVERIFY2(QFileInfo(file).fileName().startsWith(u"icon_at_"), qPrintable(file));
    // The count is exact, so adding or removing a rendition of this icon means changing the
    // number.
    QCOMPARE(Assets::renditions(Assets::iconFile(u"at")).size(), 10);
}

void ShellWidgetsTest::languageEntry_showsFlagAndName_data()
{
    QTest::addColumn<AppLanguage>("language");
    QTest::addColumn<QString>("flagFile");
    QTest::addColumn<QString>("name");
    // A cell must have exactly the type of its column, or Qt Test stops with an assertion. That is
    // why the enumerators are wrapped in AppLanguage and the texts are QString literals.
    QTest::newRow("Deutsch") << AppLanguage(AppLanguage::Deutsch) << u":/assets/images/flag_de_DE.svg"_qs
                             << u"Deutsch"_qs;
    QTest::newRow("Schweizerdeutsch") << AppLanguage(AppLanguage::Schweizerdeutsch)
                                      << u":/assets/images/flag_de_CH.svg"_qs << u"Schweizerdeutsch"_qs;
    QTest::newRow("English") << AppLanguage(AppLanguage::English) << u":/assets/images/flag_en_GB.svg"_qs
                             << u"English"_qs;
    QTest::newRow("Nederlands") << AppLanguage(AppLanguage::Nederlands) << u":/assets/images/flag_nl_NL.svg"_qs
                                << u"Nederlands"_qs;
    QTest::newRow("Czech") << AppLanguage(AppLanguage::Czech) << u":/assets/images/flag_cs_CZ.svg"_qs << u"Czech"_qs;
    QTest::newRow("Italiano") << AppLanguage(AppLanguage::Italiano) << u":/assets/images/flag_it_IT.svg"_qs
                              << u"Italiano"_qs;
    QTest::newRow("Espanol") << AppLanguage(AppLanguage::Espanol) << u":/assets/images/flag_es_ES.svg"_qs
                             << u"Espa\u00F1ol"_qs;
    QTest::newRow("Francais") << AppLanguage(AppLanguage::Francais) << u":/assets/images/flag_fr_FR.svg"_qs
                              << u"Fran\u00E7ais"_qs;
}

void ShellWidgetsTest::languageEntry_showsFlagAndName()
{
    QFETCH(AppLanguage, language);
    QFETCH(QString, flagFile);
    QFETCH(QString, name);

    LanguageEntryWidget entry({.language = language});

    QCOMPARE(entry.language(), language);
    auto* flag = entry.findChild<QLabel*>(QStringLiteral("flag"));
    QVERIFY(flag);
    // The label keeps the path of its picture in a property, since the pixmap itself does not tell
    // which flag it shows.
    QCOMPARE(flag->property("flagFile").toString(), flagFile);
    // Measured in device-independent pixels, so the result is 20 on a screen with any scaling.
    QCOMPARE(flag->pixmap().deviceIndependentSize().height(), 20.0);
    QCOMPARE(entry.findChild<QLabel*>(QStringLiteral("languageName"))->text(), name);
}

void ShellWidgetsTest::languageSwitcher_showsCurrentAndListsAllInMenuOrder()
{
    LanguageSwitcher switcher({.current = AppLanguage::Czech});
    switcher.show();
    QVERIFY(QTest::qWaitForWindowExposed(&switcher));

    QCOMPARE(switcher.objectName(), u"languageSwitcher"_qs);
    QCOMPARE(switcher.accessibleName(), u"Czech"_qs);
    // The menu lies below the switcher too, and its rows hold entries of the same class. Searching
    // direct children alone keeps those out of the count.
    const auto shown = switcher.findChildren<LanguageEntryWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.front()->language(), AppLanguage(AppLanguage::Czech));

    switcher.openMenu();
    QMenu* menu = switcher.findChild<QMenu*>(QStringLiteral("languageMenu"));
    QCOMPARE(menu, switcher.menu());
    // The menu may become visible only after some events are processed, so this polls instead of
    // checking once.
    QTRY_VERIFY(menu->isVisible());
    const auto actions = menu->actions();
    QCOMPARE(actions.size(), qsizetype(AppLanguage::values().size()));
    int previousTop = -1;
    for (qsizetype i = 0; i < actions.size(); ++i) {
        // Row i must show the language at position i of values(); the two lists are compared in
        // step.
        const AppLanguage language = AppLanguage::values()[size_t(i)];
        QCOMPARE(actions[i]->text(), utf8(language.name()));
        auto* entry = rowOf(actions[i])->findChild<LanguageEntryWidget*>();
        QVERIFY(entry);
        QCOMPARE(entry->language(), language);
        QCOMPARE(rowOf(actions[i])->height(), 48);
        // Each row must begin strictly below the one before it. Starting at -1 lets the first row
        // lie at 0.
        QVERIFY(menu->actionGeometry(actions[i]).top() > previousTop);
        previousTop = menu->actionGeometry(actions[i]).top();
    }
    // Opened on the current language, for the keyboard.
    QCOMPARE(menu->activeAction(), actions[AppLanguage::Czech]);
}

void ShellWidgetsTest::languageSwitcher_opens_data()
{
    QTest::addColumn<int>("key");
    // No Qt key has the value 0, so it can stand for the mouse click in a column of keys.
    QTest::newRow("click") << 0;
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Enter") << int(Qt::Key_Return);
}

void ShellWidgetsTest::languageSwitcher_opens()
{
    QFETCH(int, key);
    int chosen = 0;
    LanguageSwitcher switcher({.current = AppLanguage::English, .onChosen = [&chosen](AppLanguage) { ++chosen; }});
    switcher.show();
    QVERIFY(QTest::qWaitForWindowExposed(&switcher));
    // The menu exists before it is first opened, so its hidden state can be checked and the later
    // change traced to the input.
    QVERIFY(!switcher.menu()->isVisible());

    if (key == 0) {
        QTest::mouseClick(&switcher, Qt::LeftButton);
    } else {
        QTest::keyClick(&switcher, Qt::Key(key));
    }

    QTRY_VERIFY(switcher.menu()->isVisible());
    // Opening the menu is not a choice, so the callback must stay silent.
    QCOMPARE(chosen, 0);
}

void ShellWidgetsTest::languageSwitcher_choosing_reportsTheLanguageOnce_data()
{
    QTest::addColumn<AppLanguage>("current");
    // Keys for the open menu, or empty to click the row of "clicked".
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<AppLanguage>("clicked");
    QTest::addColumn<AppLanguage>("expected");
    // Fills the "clicked" column of the keyboard rows. The test uses that column only when the key
    // list is empty, so the language picked here has no effect.
    const AppLanguage none = AppLanguage::Deutsch;
    QTest::newRow("click another") << AppLanguage(AppLanguage::Deutsch) << QList<int>{}
                                   << AppLanguage(AppLanguage::Espanol) << AppLanguage(AppLanguage::Espanol);
    // Choosing the language already in use is reported like any other choice.
    QTest::newRow("click the current one") << AppLanguage(AppLanguage::Italiano) << QList<int>{}
                                           << AppLanguage(AppLanguage::Italiano) << AppLanguage(AppLanguage::Italiano);
    // The keys start from the current language, on which the menu opens: two steps down from
    // Deutsch end on English.
    QTest::newRow("down twice, Enter") << AppLanguage(AppLanguage::Deutsch)
                                       << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << none
                                       << AppLanguage(AppLanguage::English);
    // Key_Enter is the keypad's key and Key_Return the main one; between them the rows cover both.
    QTest::newRow("up, Enter") << AppLanguage(AppLanguage::Francais) << QList<int>{Qt::Key_Up, Qt::Key_Enter} << none
                               << AppLanguage(AppLanguage::Espanol);
    QTest::newRow("Enter on the current one")
        << AppLanguage(AppLanguage::Schweizerdeutsch) << QList<int>{Qt::Key_Return} << none
        << AppLanguage(AppLanguage::Schweizerdeutsch);
}

void ShellWidgetsTest::languageSwitcher_choosing_reportsTheLanguageOnce()
{
    QFETCH(AppLanguage, current);
    QFETCH(QList<int>, keys);
    QFETCH(AppLanguage, clicked);
    QFETCH(AppLanguage, expected);
    std::vector<AppLanguage> reported;
    LanguageSwitcher switcher({.current = current, .onChosen = [&reported](AppLanguage l) { reported.push_back(l); }});
    switcher.show();
    QVERIFY(QTest::qWaitForWindowExposed(&switcher));
    switcher.openMenu();
    QMenu* menu = switcher.menu();
    // The keys and clicks below go to the menu's own window, so that window must be on screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(menu));

    if (keys.isEmpty()) {
        // The language's number is used as its row index, as in the test of the menu order.
        QWidget* row = rowOf(menu->actions()[clicked.value()]);
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    }
    for (int key : keys) {
        QTest::keyClick(menu, Qt::Key(key));
    }

    // Compared without waiting: the callback must have run by the time the click or key press
    // returns. Only the closing of the menu is given time.
    QCOMPARE(reported.size(), size_t(1));
    QCOMPARE(reported.front(), expected);
    QTRY_VERIFY(!menu->isVisible());
}

void ShellWidgetsTest::autostart_toggle_reportsTheNewValue_data()
{
    QTest::addColumn<bool>("initially");
    QTest::addColumn<bool>("withSpace");
    QTest::newRow("off, click") << false << false;
    QTest::newRow("on, click") << true << false;
    QTest::newRow("off, Space") << false << true;
    QTest::newRow("on, Space") << true << true;
}

void ShellWidgetsTest::autostart_toggle_reportsTheNewValue()
{
    QFETCH(bool, initially);
    QFETCH(bool, withSpace);
    std::vector<bool> reported;
    AutostartSwitchWidget widget(
        {.text = u"Autostart"_qs, .enabled = initially, .onToggled = [&reported](bool on) { reported.push_back(on); }});
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    auto* toggle = widget.findChild<ToggleSwitch*>(QStringLiteral("autostartSwitch"));
    QVERIFY(toggle);
    QCOMPARE(toggle->isChecked(), initially);
    QCOMPARE(toggle->accessibleName(), u"Autostart"_qs);
    // The widget adds the colon to the visible label alone; the switch's accessible name stays the
    // text as given.
    QCOMPARE(widget.findChild<QLabel*>()->text(), u"Autostart:"_qs);
    // Showing the given state is not reported as a toggle.
    QVERIFY(reported.empty());

    if (withSpace) {
        // The key event is delivered straight to the switch, so it needs no focus here.
        QTest::keyClick(toggle, Qt::Key_Space);
    } else {
        QTest::mouseClick(toggle, Qt::LeftButton);
    }

    // Braces make a vector with one element, so this checks the number of reports and their value
    // together: starting from off, exactly one "true". Parentheses would read the value as a size.
    QCOMPARE(reported, std::vector<bool>{!initially});
    QCOMPARE(toggle->isChecked(), !initially);
}

void ShellWidgetsTest::bottomBar_noticeRunsToTodaysYear_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("notice");
    QTest::newRow("this winter") << QDate(2026, 12, 15) << u"\u00A9 2019\u20132026 Tallowmere GmbH"_qs;
    QTest::newRow("new year's day") << QDate(2031, 1, 1) << u"\u00A9 2019\u20132031 Tallowmere GmbH"_qs;
    // In the starting year the notice shows a single year, not a range from 2019 to 2019.
    QTest::newRow("the first year") << QDate(2019, 6, 1) << u"\u00A9 2019 Tallowmere GmbH"_qs;
}

void ShellWidgetsTest::bottomBar_noticeRunsToTodaysYear()
{
    QFETCH(QDate, today);
    QFETCH(QString, notice);

    BottomBarWidget bar({.today = today});

    QCOMPARE(bar.text(), notice);
    QCOMPARE(bar.findChild<QLabel*>()->text(), notice);
    QCOMPARE(bar.height(), 40);
}

void ShellWidgetsTest::bottomBar_withoutADate_readsTheClock()
{
    BottomBarWidget bar({});

    QVERIFY(bar.text().contains(QStringLiteral("\u2013%1 ").arg(QDate::currentDate().year())));
}

// The test class is declared in this source file, so the code moc generates for it is included
// below the class. QTEST_MAIN supplies main() with the QApplication that widgets need.
QTEST_MAIN(ShellWidgetsTest)
#include "ShellWidgetsTest.moc"
