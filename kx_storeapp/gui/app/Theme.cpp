/*
 * Builds the application's look from the colours in ThemeColors and installs it in one call,
 * apply(). The style sheet is joined from three parts: general controls, the window's frame, and
 * widgets recognised by a role, a tone or an object name. setRole() and setTone() write the
 * properties that the selectors built here match, so the strings on both sides have to stay equal;
 * a mismatch raises no error, the rule just stops applying. Buttons that need another background
 * take a sheet of their own from buttonSheet().
 */
#include "gui/app/Theme.h"

#include "gui/widgets/TextStyles.h"
#include "gui/widgets/ThemeColors.h"

#include <QApplication>
#include <QColor>
#include <QFontDatabase>
#include <QWidget>

#include <utility>

using namespace Qt::StringLiterals;

namespace {
// Writes a colour for a style sheet with its alpha on the scale 0 to 255: opaque black becomes
// "rgba(0, 0, 0, 255)".
QString css(QRgb colour)
{
    const QColor c = QColor::fromRgba(colour);
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// An opaque colour gives "#rrggbb"; otherwise the alpha goes in front, "#aarrggbb", which is the
// order Qt reads. A plain name() would lose the transparency.
QString hex(const QColor& colour)
{
    return colour.alpha() == 255 ? colour.name() : colour.name(QColor::HexArgb);
}

// Goes through fromRgba() because constructing a QColor directly from a QRgb ignores the alpha.
QString hex(QRgb colour)
{
    return hex(QColor::fromRgba(colour));
}

// The window's frame: the app bar with its menu button, the drawer, the language switcher and its menu, the
// autostart label, the bottom bar and the snack bar.
QString shellSheet()
{
    const QString lightGrey = hex(ThemeColors::lightGrey);
    const QString greyBlue = hex(ThemeColors::greyBlue);
    const QString highlight = hex(ThemeColors::highlight);
    const QString accent = hex(ThemeColors::accent);
    // A checked drawer entry swaps 4 of its 16 pixels of left padding for the border (4 + 12 =
    // 16), so its text does not move when it is chosen. The checked rule sets no background, so a
    // checked entry under the mouse still gets the highlight. Widgets are found here by object
    // name, LanguageSwitcher by its class name.
    return u"#appBar { background: "_s + hex(ThemeColors::card) + u"; border-bottom: 1px solid "_s +
           hex(QColor::fromRgba(ThemeColors::lightGrey).darker(110)) +
           u"; }\n"
           // Round: half the button's size of 40.
           "QPushButton#menuButton { border: none; border-radius: 20px; background: transparent; }\n"
           "QPushButton#menuButton:hover, QPushButton#menuButton:focus { background: "_s +
           highlight + u"; }\n#drawerPanel { background: "_s + hex(ThemeColors::card) +
           u"; }\n#drawerPanel #drawerVersion { color: "_s + greyBlue +
           u"; }\n#drawerPanel QPushButton { border: none; border-radius: 0px; background: transparent; color: "_s +
           greyBlue +
           u"; text-align: left; padding: 0px 16px; }\n"
           "#drawerPanel QPushButton:hover, #drawerPanel QPushButton:focus { background: "_s +
           highlight + u"; }\n#drawerPanel QPushButton:checked { border-left: 4px solid "_s + accent +
           u"; padding-left: 12px; color: "_s + accent +
           u"; }\n"
           // The labels inside would otherwise take the white of button text.
           "LanguageSwitcher { border: none; border-radius: 4px; background: transparent; }\n"
           "LanguageSwitcher:hover, LanguageSwitcher:focus { background: "_s +
           highlight + u"; }\nLanguageSwitcher QLabel { color: "_s + greyBlue +
           u"; }\n#languageMenu { border: 1px solid "_s + lightGrey + u"; }\n#languageMenu QLabel { color: "_s +
           greyBlue + u"; }\n#autostartLabel { color: "_s + greyBlue + u"; }\n#bottomBar { background: "_s + greyBlue +
           u"; }\n#bottomBar #bottomBarText { color: "_s + hex(ThemeColors::onColour) +
           u"; }\n#snackBar { background: "_s + hex(ThemeColors::snackBar) +
           u"; border-radius: 4px; }\n#snackBar #snackBarText { color: "_s + hex(ThemeColors::onColour) + u"; }\n"_s;
}

// The looks widgets take by their role, and the chips by their tone.
QString roleSheet()
{
    const QString lightGrey = hex(ThemeColors::lightGrey);
    const QString accent = hex(ThemeColors::accent);
    const QString track = hex(ThemeColors::scrollTrack);
    const QString handle = hex(ThemeColors::scrollHandle);
    // Selector prefixes repeated through the sheet; the quoted role has to equal the string
    // setRole() writes.
    const QString list = u"QScrollBar[role=\"listScrollBar\"]"_s;
    const QString table = u"QScrollBar[role=\"tableScrollBar\"]"_s;
    const QString tab = u"QTabBar[role=\"flatTabs\"]::tab"_s;
    // Both scroll bars have a radius of half their width (4 of 8, 5 of 10), which gives the handle
    // round ends, and line buttons of height 0, which removes the arrows. A tab that is not
    // selected already carries a transparent border of 3 pixels, so selecting it only colours the
    // line and leaves the tab's size alone. The hover rule leaves out the selected tab, which
    // therefore keeps the accent.
    QString sheet =
        // Always there, so it is drawn quietly: the window's button blue would outweigh the list.
        list + u":vertical { background: transparent; width: 8px; margin: 0px; }\n"_s + list +
        u"::handle:vertical { background: "_s + hex(QColor::fromRgba(ThemeColors::lightGrey).darker(115)) +
        u"; border-radius: 4px; min-height: 32px; }\n"_s + list + u"::add-line:vertical, "_s + list +
        u"::sub-line:vertical { height: 0px; }\n"_s + list + u"::add-page:vertical, "_s + list +
        u"::sub-page:vertical { background: "_s + hex(QColor::fromRgba(ThemeColors::lightGrey).lighter(108)) +
        u"; border-radius: 4px; }\n"_s + table + u":vertical { background: "_s + track +
        u"; width: 10px; margin: 0; border: none; border-radius: 5px; }\n"_s + table +
        u"::handle:vertical { background: "_s + handle + u"; min-height: 32px; border-radius: 5px; }\n"_s + table +
        u"::add-line:vertical, "_s + table + u"::sub-line:vertical { height: 0; }\n"_s + table +
        u"::add-page:vertical, "_s + table + u"::sub-page:vertical { background: none; }\n"_s +
        u"QTabWidget[role=\"flatTabs\"]::pane { border: none; }\n"_s + tab + u" { background: transparent; color: "_s +
        hex(ThemeColors::greyBlue) +
        u"; padding: 8px 16px; border: none; border-bottom: 3px solid transparent; font-size: 14px;"
        " font-weight: 600; }\n"_s +
        tab + u":selected { color: "_s + accent + u"; border-bottom: 3px solid "_s + accent + u"; }\n"_s + tab +
        u":hover:!selected { color: "_s + hex(ThemeColors::hoveredTab) +
        u"; }\n"
        // The style rounds only a label with a border of its own, and drops a radius over half its height.
        "QLabel#statusChip { color: "_s +
        hex(ThemeColors::onColour) + u"; border-radius: 10px; padding: 3px 14px; }\n"_s +
        u"QLabel#installedChip { color: "_s + hex(ThemeColors::onColour) +
        u"; border-radius: 14px; padding: 5px 14px; font-size: 13px;"
        " font-weight: 600; }\n"_s;
    // Adds the backgrounds the chip rules above leave out. The tone names are those setTone()
    // writes; a chip without a tone matches none of these rules and gets no background from them.
    for (const auto& [tone, colour] : {std::pair{u"green"_s, ThemeColors::green}, {u"danger"_s, ThemeColors::danger}}) {
        // The border has the chip's own colour, so it is there for the rounding without showing as
        // an outline.
        sheet += u"QLabel#statusChip[tone=\""_s + tone + u"\"] { background: "_s + hex(colour) +
                 u"; border: 1px solid "_s + hex(colour) + u"; }\n"_s;
        sheet += u"QLabel#installedChip[tone=\""_s + tone + u"\"] { background: "_s + hex(colour) + u"; }\n"_s;
    }
    sheet += u"QProgressBar#activityBar { background: "_s + lightGrey + u"; border: none; }\n"_s +
             u"QProgressBar#activityBar::chunk { background: "_s + accent + u"; }\n"_s;
    // The theme's button colour is the accent, which would turn the headings and the scroll bar blue.
    const QString info = u"QTableView#infoTable"_s;
    // The scroll bar is 12 pixels wide and its handle has a margin of 2 on both sides, leaving 8;
    // the radius of 4 is half of that, so the ends are round.
    sheet += info + u" QHeaderView::section { background: "_s + lightGrey + u"; color: "_s +
             hex(ThemeColors::greyBlue) + u"; border: none; padding: 4px 8px 4px 4px; }\n"_s + info +
             u"::item { padding-right: 16px; }\n"_s + info + u" QScrollBar:vertical { background: "_s + lightGrey +
             u"; width: 12px; margin: 0; }\n"_s + info + u" QScrollBar::handle:vertical { background: "_s +
             hex(ThemeColors::greyBlue) + u"; min-height: 24px; border-radius: 4px; margin: 2px; }\n"_s + info +
             u" QScrollBar::add-line:vertical, "_s + info + u" QScrollBar::sub-line:vertical { height: 0; }\n"_s +
             info + u" QScrollBar::add-page:vertical, "_s + info +
             u" QScrollBar::sub-page:vertical { background: none; }\n"_s;
    return sheet;
}
} // namespace

// Asks the font database on every call, so font files have to be registered before the theme is
// applied. The whole family name is compared, ignoring case: "inter" would match, "Inter Display"
// would not.
QString Theme::_fontFamily()
{
    const QString inter = QStringLiteral("Inter");
    if (QFontDatabase::families().contains(inter, Qt::CaseInsensitive)) {
        return inter;
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

// Background and border share %1, so the border is invisible until focus recolours it, and the
// button keeps its size. name() drops the alpha of `background`, while the highlight keeps its own
// through css(). darker(115) divides the brightness by 1.15: a value of 230 becomes about 200.
QString Theme::buttonSheet(QRgb background)
{
    const QColor colour = QColor::fromRgba(background);
    return QStringLiteral("QPushButton { background: %1; color: %2; border: 2px solid %1; border-radius: 4px;"
                          " padding: 0px 16px; }"
                          " QPushButton:focus { border-color: %3; }"
                          " QPushButton:pressed { background: %4; }")
        .arg(colour.name(), QColor::fromRgba(ThemeColors::onColour).name(), css(ThemeColors::highlight),
             colour.darker(115).name());
}

// Only the family is replaced; size and the other attributes remain those of the body text style.
QFont Theme::font()
{
    QFont font = TextStyles::body();
    font.setFamily(_fontFamily());
    return font;
}

QPalette Theme::palette()
{
    const QColor accent = QColor::fromRgba(ThemeColors::accent);
    const QColor lightGrey = QColor::fromRgba(ThemeColors::lightGrey);
    const QColor text = QColor::fromRgba(ThemeColors::greyBlue);
    const QColor disabledText = QColor::fromRgba(ThemeColors::textDisabled);
    // Named for its look, but it follows the card colour.
    const QColor white = QColor::fromRgba(ThemeColors::card);

    QPalette palette;
    palette.setColor(QPalette::Window, lightGrey);
    palette.setColor(QPalette::Base, white);
    palette.setColor(QPalette::AlternateBase, lightGrey);
    palette.setColor(QPalette::Button, accent);
    palette.setColor(QPalette::ButtonText, QColor::fromRgba(ThemeColors::onColour));
    palette.setColor(QPalette::Highlight, QColor::fromRgba(ThemeColors::highlight));
    palette.setColor(QPalette::HighlightedText, text);
    palette.setColor(QPalette::Link, accent);
    palette.setColor(QPalette::ToolTipBase, white);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabledText);
    // setColor() without a group writes the role for all groups, so the disabled colour has to be
    // set after it; the other way round it would be overwritten.
    for (const auto role : {QPalette::WindowText, QPalette::Text}) {
        palette.setColor(role, text);
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    // Comes after the general Button colour for the same reason. A disabled button thus loses the
    // accent and takes the window's grey.
    palette.setColor(QPalette::Disabled, QPalette::Button, lightGrey);
    return palette;
}

// An outlined field grows its border from 1 to 2 pixels on focus and gives up one pixel of padding
// on each side (1 + 6 = 2 + 5, 1 + 8 = 2 + 7), so the text stays in place. The placeholders are
// filled before the other two parts are appended, so those are not searched for any.
QString Theme::styleSheet()
{
    // What the palette cannot say. The editing controls draw their own underline, so the outline is only for
    // line edits that ask for it with the property "outlined".
    return QStringLiteral("QLineEdit[outlined=\"true\"] { background: %1; color: %2; border: 1px solid %3;"
                          " border-radius: 4px; padding: 6px 8px; }\n"
                          "QLineEdit[outlined=\"true\"]:focus { border: 2px solid %4; padding: 5px 7px; }\n"
                          "QLineEdit[outlined=\"true\"]:disabled { color: %5; border-color: %5; }\n"
                          "QMenu { background: %1; color: %2; }\n"
                          "QMenu::item:selected { background: %6; }\n"
                          "QToolTip { background: %1; color: %2; border: 1px solid %7; }\n")
               .arg(css(ThemeColors::card), css(ThemeColors::greyBlue), css(ThemeColors::outline),
                    css(ThemeColors::accent), css(ThemeColors::textDisabled), css(ThemeColors::highlight),
                    css(ThemeColors::lightGrey)) +
           shellSheet() + roleSheet();
}

void Theme::setRole(QWidget* widget, Role role)
{
    // Indexed by the enum's value, so the names must stay in the order of Role: tableScrollBar is
    // 1 and picks the second. A new role needs its entry here and its rules in roleSheet().
    static constexpr const char* names[] = {"listScrollBar", "tableScrollBar", "flatTabs"};
    widget->setProperty("role", QString::fromLatin1(names[static_cast<int>(role)]));
}

// Sets only the property. Qt does not re-evaluate property selectors on its own for a widget it
// has already styled, so a tone changed after that needs the style unpolished and polished again
// to show.
void Theme::setTone(QWidget* chip, Tone tone)
{
    chip->setProperty("tone", tone == Tone::green ? u"green"_s : u"danger"_s);
}

void Theme::apply(QApplication& application)
{
    // The first style sheet installs a new style, and with it Qt fills its per-class fonts from the platform
    // again: on Windows item views, menus and tool tips get the system's fonts ("MS Shell Dlg", serif under
    // Wine). The application font, set after it, clears those.
    application.setStyleSheet(styleSheet());
    application.setPalette(palette());
    application.setFont(font());
}
