#pragma once

#include <QFont>
#include <QPalette>
#include <QRgb>
#include <QString>

class QApplication;
class QWidget;

// The window's light theme: a palette, the application font and one style sheet for what the palette cannot
// say (outlined text fields, menus, tool tips, the bars and the drawer of the window, chips, flat tabs, quiet
// scroll bars). The sheet knows some widgets by their object name, others by a role they take.
// A line edit gets the thin black outline with setProperty("outlined", true).
class Theme
{
public:
    // "Inter" when the system has it, else the platform's sans font; body size.
    static QFont font();
    static QPalette palette();
    static QString styleSheet();
    // A flat button's own sheet: white label on `background`, the focus as a highlighted border, a darker
    // background while pressed. The sheet of a widget wins over the application's.
    static QString buttonSheet(QRgb background);

    // Looks a widget takes by its property "role"; set before the widget is first shown.
    enum class Role
    {
        // The scroll bar of a list of entries on a card: thin, on a track of the page's grey.
        listScrollBar,
        // The scroll bar of a table: a little wider, on a light track.
        tableScrollBar,
        // A tab widget or its tab bar: no frame, the tabs' text underlined in the accent when chosen.
        flatTabs
    };
    static void setRole(QWidget* widget, Role role);
    // The colour of a status chip ("statusChip", "installedChip") by its property "tone".
    enum class Tone
    {
        green,
        danger
    };
    static void setTone(QWidget* chip, Tone tone);

    // Sets font, palette and style sheet on the application; call before the first window is shown.
    static void apply(QApplication& application);

private:
    static QString _fontFamily();
};
