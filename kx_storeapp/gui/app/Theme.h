#pragma once

#include <QFont>
#include <QPalette>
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

    // Sets font, palette and style sheet on the application; call before the first window is shown.
    static void apply(QApplication& application);

private:
    static QString _fontFamily();
};
