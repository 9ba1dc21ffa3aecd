/*
 * Checks the theme at two levels: the values that palette() and font() return, and their effect
 * once apply() has put them on the running application. The last test goes as far as the drawn
 * pixels, because a style sheet rule that matches nothing gives no error. apply() changes the
 * whole application and is not undone, so its settings stay in force for the tests that run later.
 */
#include "app/Theme.h"
#include "widgets/TextStyles.h"
#include "widgets/ThemeColors.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

class ThemeTest : public QObject
{
    Q_OBJECT
private slots:
    void palette_rolesCarryTheThemeColours_data();
    void palette_rolesCarryTheThemeColours();
    void font_isInterWhenPresentElseTheSystemSans();
    void apply_setsFontPaletteAndSheetOnTheApplication();
    void apply_outlinesOnlyTheLineEditsThatAskForIt_data();
    void apply_outlinesOnlyTheLineEditsThatAskForIt();
};

// The disabled row guards the override for that group; the inactive row shows that a colour set
// without a group also holds in a window without focus.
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
    // Repeats the lookup that the theme makes, so the test passes on machines with and without the
    // font.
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
    QVERIFY(application);
    Theme::apply(*application);

    QCOMPARE(QApplication::font().family(), Theme::font().family());
    QCOMPARE(QApplication::font().pixelSize(), 14);
    QCOMPARE(QApplication::palette().color(QPalette::Window).rgba(), ThemeColors::lightGrey);
    QCOMPARE(application->styleSheet(), Theme::styleSheet());

    // A label in a text style of its own keeps the application's family and colour.
    QLabel title(QStringLiteral("Terminals"));
    // The label takes size and weight from its own style, 18 and DemiBold instead of 14 and
    // Normal. A style that also named a family would override the application's and fail the next
    // check.
    title.setFont(TextStyles::largeTitle());
    QCOMPARE(title.font().family(), Theme::font().family());
    QCOMPARE(title.font().pixelSize(), 18);
    QCOMPARE(title.font().weight(), QFont::DemiBold);
    QCOMPARE(title.palette().color(QPalette::WindowText).rgba(), ThemeColors::greyBlue);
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
    // Without its frame the plain field has no border of the style's own at the edge that is
    // examined.
    edit.setFrame(false);
    // Set before the field is first drawn: the selector is evaluated when the widget is polished,
    // and a later change would need a new polish.
    edit.setProperty("outlined", outlined);
    edit.resize(200, 36);

    // grab() draws the field without showing it.
    const QImage picture = edit.grab().toImage();
    // The middle of the left edge: the outline, or the field's own background.
    const QRgb edge = picture.pixel(0, edit.height() / 2);
    // One comparison serves both rows: the outlined field must have the outline colour there, the
    // plain one must not.
    QCOMPARE(edge == ThemeColors::outline, outlined);
}

QTEST_MAIN(ThemeTest)
#include "ThemeTest.moc"
