#pragma once

#include <QFont>
#include <QPalette>
#include <QRgb>
#include <QString>

class QApplication;

// The window's light theme: a palette, the application font and one style sheet for what the palette cannot
// say (outlined text fields, menus, tool tips).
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

    // Sets font, palette and style sheet on the application; call before the first window is shown.
    static void apply(QApplication& application);

private:
    static QString _fontFamily();
};
