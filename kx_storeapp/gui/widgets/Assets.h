#pragma once

#include "kxstore_common/config/AppLanguage.h"

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QStringView>

// The window's pictures, compiled into the program under ":/assets/images/". A picture is named after
// its drawing ("flag_de_DE.svg"); the build renders each drawing to PNG files "<stem>_<height>.png" and
// "<stem>_<height>@2x.png" at the heights the window shows it, and pixmap() picks from those.
namespace Assets {
// The folder of all rendered pictures, for listing them.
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

// The rendered PNG files of a picture, e.g. ":/assets/images/flag_de_DE_20.png"; empty for an unknown one.
QStringList renditions(const QString& picture);

// The picture at a height in device-independent pixels, its width following the picture's proportions,
// sharp for the device pixel ratio: the rendition of exactly that many device pixels, else the nearest
// larger one scaled down. A null pixmap for an unknown picture.
QPixmap pixmap(const QString& picture, int height, qreal devicePixelRatio = 1.0, qreal cornerRadius = 0);
// A line icon drawn at the common sizes, so that it stays sharp where a style scales it.
QIcon icon(QStringView name);
} // namespace Assets
