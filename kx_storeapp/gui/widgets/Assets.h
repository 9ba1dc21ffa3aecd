#pragma once

#include "config/AppLanguage.h"

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringView>

// The window's pictures, compiled into the program under ":/assets/images/".
namespace Assets {
// The folder of all pictures, for listing them.
inline constexpr QStringView folder = u":/assets/images";

QString path(QStringView fileName);
// The word mark on the application bar.
QString logo();
// The monogram at the head of the drawer.
QString appIcon();
// "flag_<language>_<country>.svg": the two German languages have different flags.
QString flag(AppLanguage language);
// "icon_<name>.svg", e.g. "menu", "dashboard".
QString iconFile(QStringView name);

// The picture at a height in device-independent pixels, its width following the picture's proportions,
// drawn sharp for the device pixel ratio. A null pixmap when the file is no valid picture.
QPixmap pixmap(const QString& file, int height, qreal devicePixelRatio = 1.0, qreal cornerRadius = 0);
// A line icon drawn at the common sizes, so that it stays sharp where a style scales it.
QIcon icon(QStringView name);
} // namespace Assets
