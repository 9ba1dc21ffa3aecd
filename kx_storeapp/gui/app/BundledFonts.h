#pragma once
// Fonts shipped with the program (the Windows package carries Inter, which Windows does not have), made
// known to the window before the theme picks its family.

#include <QString>
#include <QStringList>

namespace BundledFonts {
// "fonts" beside the executable.
QString defaultFolder();
// Registers every .otf and .ttf file of the folder; returns the families they added. A missing folder
// adds none (a system with the fonts installed needs no copy).
QStringList load(const QString& folder);
} // namespace BundledFonts
