/*
 * Checks that the application theme reaches the palette, the font and the pixels widgets actually
 * draw. The early tests ask Theme for its palette and font directly; those named apply_ call
 * Theme::apply on the running QApplication and then look at fonts, colours or grabbed pictures.
 * The application is shared by the whole run, so a sheet set in one test is still there in the
 * next, and each apply_ test therefore applies the theme itself. Colours are compared as QRgb,
 * alpha included.
 */
#include "gui/app/Theme.h"
#include "gui/widgets/TextStyles.h"
#include "gui/widgets/ThemeColors.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTest>

#include <memory>

class ThemeTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the slot ending in _data first, then its namesake once for each row, where
    // QFETCH reads the columns by name. A column name changed in one must be changed in the other.
    void palette_rolesCarryTheThemeColours_data();
    void palette_rolesCarryTheThemeColours();
    void font_isInterWhenPresentElseTheSystemSans();
    void apply_setsFontPaletteAndSheetOnTheApplication();
    void apply_itemViewsTakeTheApplicationFont();
    void apply_outlinesOnlyTheLineEditsThatAskForIt_data();
    void apply_outlinesOnlyTheLineEditsThatAskForIt();
    void apply_rolesAndTonesDrawTheirColours_data();
    void apply_rolesAndTonesDrawTheirColours();
};

namespace {
// Which widget make() builds. The cases come in pairs that share a widget class and differ in the
// role, tone or object name given to them.
enum class Shown
{
    listScrollBar,
    tableScrollBar,
    greenStatusChip,
    dangerInstalledChip,
    snackBar,
    bottomBar
};

// The widget as the window makes it, with or without the role, tone or name the style sheet knows it by.
std::unique_ptr<QWidget> make(Shown shown, bool known)
{
    switch (shown) {
    case Shown::listScrollBar:
    case Shown::tableScrollBar: {
        auto bar = std::make_unique<QScrollBar>(Qt::Vertical);
        // The value stays at 0, so the handle sits at the top and, with a page of 10 on a range of
        // 100, takes only a small part of the length. That leaves bare track near the bottom,
        // where the test reads its pixel.
        bar->setRange(0, 100);
        bar->setPageStep(10);
        bar->resize(12, 200);
        if (known)
            Theme::setRole(bar.get(),
                           shown == Shown::listScrollBar ? Theme::Role::listScrollBar : Theme::Role::tableScrollBar);
        return bar;
    }
    case Shown::greenStatusChip:
    case Shown::dangerInstalledChip: {
        auto chip = std::make_unique<QLabel>(QStringLiteral("Verbunden"));
        // The chip keeps its object name even when it is not to be known; only the tone is left
        // out. The bars below do without the name instead.
        chip->setObjectName(shown == Shown::greenStatusChip ? QStringLiteral("statusChip")
                                                            : QStringLiteral("installedChip"));
        if (known)
            Theme::setTone(chip.get(), shown == Shown::greenStatusChip ? Theme::Tone::green : Theme::Tone::danger);
        chip->resize(chip->sizeHint());
        return chip;
    }
    case Shown::snackBar:
    case Shown::bottomBar: {
        auto bar = std::make_unique<QWidget>();
        // Has the style draw the background, which is the way a style sheet's background gets onto
        // a plain QWidget.
        bar->setAttribute(Qt::WA_StyledBackground);
        if (known)
            bar->setObjectName(shown == Shown::snackBar ? QStringLiteral("snackBar") : QStringLiteral("bottomBar"));
        bar->resize(200, 40);
        return bar;
    }
    }
    // Reached only by a value outside the enumeration, as each case above returns.
    return nullptr;
}
} // namespace

void ThemeTest::palette_rolesCarryTheThemeColours_data()
{
    QTest::addColumn<QPalette::ColorGroup>("group");
    QTest::addColumn<QPalette::ColorRole>("role");
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("page background") << QPalette::Active << QPalette::Window << ThemeColors::lightGrey;
    QTest::newRow("text") << QPalette::Active << QPalette::WindowText << ThemeColors::greyBlue;
    QTest::newRow("field text") << QPalette::Active << QPalette::Text << ThemeColors::greyBlue;
    QTest::newRow("disabled text") << QPalette::Disabled << QPalette::WindowText << ThemeColors::textDisabled;
    QTest::newRow("fields and cards") << QPalette::Active << QPalette::Base << ThemeColors::card;
    QTest::newRow("buttons") << QPalette::Active << QPalette::Button << ThemeColors::accent;
    QTest::newRow("highlight") << QPalette::Active << QPalette::Highlight << ThemeColors::highlight;
    // The same colour as in the active group, so a selection does not change its look when the
    // window loses the focus.
    QTest::newRow("inactive highlight") << QPalette::Inactive << QPalette::Highlight << ThemeColors::highlight;
}

void ThemeTest::palette_rolesCarryTheThemeColours()
{
    QFETCH(QPalette::ColorGroup, group);
    QFETCH(QPalette::ColorRole, role);
    QFETCH(QRgb, colour);

    QCOMPARE(Theme::palette().color(group, role).rgba(), colour);
}

void ThemeTest::font_isInterWhenPresentElseTheSystemSans()
{
    const QFont font = Theme::font();
    // Looked up on the machine that runs the test, so the expectation holds with and without Inter
    // installed. It comes after Theme::font(), so a family registered by that call would be
    // counted.
    const bool hasInter = QFontDatabase::families().contains(QStringLiteral("Inter"), Qt::CaseInsensitive);
    const QString expected =
        hasInter ? QStringLiteral("Inter") : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();

    QCOMPARE(font.family(), expected);
    QCOMPARE(font.pixelSize(), 14);
    QCOMPARE(font.weight(), QFont::Normal);
}

void ThemeTest::apply_setsFontPaletteAndSheetOnTheApplication()
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    // The cast gives null when the instance is no QApplication, and QVERIFY then leaves the test
    // before the pointer is used.
    QVERIFY(application);
    Theme::apply(*application);

    QCOMPARE(QApplication::font().family(), Theme::font().family());
    QCOMPARE(QApplication::font().pixelSize(), 14);
    QCOMPARE(QApplication::palette().color(QPalette::Window).rgba(), ThemeColors::lightGrey);
    QCOMPARE(application->styleSheet(), Theme::styleSheet());

    // A label in a text style of its own keeps the application's family and colour.
    QLabel title(QStringLiteral("Terminals"));
    // The style brings its own size and weight, 18 and DemiBold against the application's 14 and
    // Normal; what it leaves unset is filled in from the application font.
    title.setFont(TextStyles::largeTitle());
    QCOMPARE(title.font().family(), Theme::font().family());
    QCOMPARE(title.font().pixelSize(), 18);
    QCOMPARE(title.font().weight(), QFont::DemiBold);
    QCOMPARE(title.palette().color(QPalette::WindowText).rgba(), ThemeColors::greyBlue);
}

void ThemeTest::apply_itemViewsTakeTheApplicationFont()
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    QVERIFY(application);
    // Without a sheet, as at the program's start: the platform's fonts per widget class are in place.
    application->setStyleSheet(QString());
    Theme::apply(*application);
    const QString family = Theme::font().family();

    // A list's rows are painted from the view's font, and their text styles take its family. The class
    // font is looked up as the view is polished.
    QListView list;
    // The list is never shown, so the polishing that showing would bring has to be asked for.
    list.ensurePolished();
    QCOMPARE(list.font().family(), family);
    // resolve() takes from the view's font what the text style does not set itself, here the
    // family.
    QCOMPARE(TextStyles::mediumTitle().resolve(list.font()).family(), family);
}

void ThemeTest::apply_outlinesOnlyTheLineEditsThatAskForIt_data()
{
    QTest::addColumn<bool>("outlined");
    QTest::newRow("outlined") << true;
    QTest::newRow("plain") << false;
}

void ThemeTest::apply_outlinesOnlyTheLineEditsThatAskForIt()
{
    QFETCH(bool, outlined);
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    QVERIFY(application);
    Theme::apply(*application);
    QLineEdit edit;
    // Without the native frame, the pixel at the edge can only come from the sheet's outline or
    // the field's background.
    edit.setFrame(false);
    // Set before the first polish, which grab() brings about, so that a sheet rule depending on
    // the property sees its value.
    edit.setProperty("outlined", outlined);
    edit.resize(200, 36);

    const QImage picture = edit.grab().toImage();
    // The middle of the left edge: the outline, or the field's own background.
    const QRgb edge = picture.pixel(0, edit.height() / 2);
    // One comparison serves both rows: the outline colour must be there for true and must be
    // missing for false.
    QCOMPARE(edge == ThemeColors::outline, outlined);
}

void ThemeTest::apply_rolesAndTonesDrawTheirColours_data()
{
    QTest::addColumn<Shown>("shown");
    // Where the colour shows, from the widget's top left; a negative y counts from the bottom.
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRgb>("colour");
    // At a height of 200, a y of -20 reads row 180, below the handle. The track is expected a
    // little lighter than the page: lighter(108) raises the colour's brightness by 8 percent.
    QTest::newRow("list scroll bar's track")
        << Shown::listScrollBar << QPoint(4, -20) << QColor::fromRgba(ThemeColors::lightGrey).lighter(108).rgba();
    QTest::newRow("table scroll bar's track") << Shown::tableScrollBar << QPoint(5, -20) << ThemeColors::scrollTrack;
    QTest::newRow("green status chip") << Shown::greenStatusChip << QPoint(4, 0) << ThemeColors::green;
    QTest::newRow("easyZVT chip in danger") << Shown::dangerInstalledChip << QPoint(6, 0) << ThemeColors::danger;
    QTest::newRow("snack bar") << Shown::snackBar << QPoint(100, 20) << ThemeColors::snackBar;
    QTest::newRow("bottom bar") << Shown::bottomBar << QPoint(100, 20) << ThemeColors::greyBlue;
}

void ThemeTest::apply_rolesAndTonesDrawTheirColours()
{
    QFETCH(Shown, shown);
    QFETCH(QPoint, at);
    QFETCH(QRgb, colour);
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    QVERIFY(application);
    Theme::apply(*application);

    // The second pass builds the same widget without its role, tone or name and expects another
    // colour. This shows that the colour comes from that mark and not from the widget's general
    // look.
    for (const bool known : {true, false}) {
        const std::unique_ptr<QWidget> widget = make(shown, known);
        const QImage picture = widget->grab().toImage();
        // A chip's colour is read half way down, beside its text.
        const QPoint point(at.x(), at.y() < 0    ? picture.height() + at.y()
                                   : at.y() == 0 ? picture.height() / 2
                                                 : at.y());
        QCOMPARE(picture.pixel(point) == colour, known);
    }
}

// Creates the QApplication the tests cast to and runs the slots. The moc output is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(ThemeTest)
#include "ThemeTest.moc"
