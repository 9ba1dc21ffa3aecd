/*
 * Builds resource paths for the pictures and renders their SVG files into pixmaps. The naming
 * functions all go through path(), which puts the folder in front; none of them checks that the
 * file exists. A bad name shows first in pixmap(), which then returns a null pixmap, and icon()
 * assembles its sizes from pixmap() calls.
 */
#include "widgets/Assets.h"

#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace Assets {

QString path(QStringView fileName)
{
    return folder.toString() + u'/' + fileName.toString();
}

QString logo()
{
    return path(u"MORVA-Logo.svg");
}

QString appIcon()
{
    return path(u"MORVA-Icon.svg");
}

QString flag(AppLanguage language)
{
    const auto latin = [](std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); };
    return path(QStringLiteral("flag_%1_%2.svg").arg(latin(language.languageCode()), latin(language.countryCode())));
}

QString iconFile(QStringView name)
{
    return path(QStringLiteral("icon_%1.svg").arg(name));
}

QPixmap pixmap(const QString& file, int height, qreal devicePixelRatio, qreal cornerRadius)
{
    QSvgRenderer renderer(file);
    if (!renderer.isValid() || height <= 0) {
        return {};
    }
    const QSizeF natural = renderer.defaultSize();
    // The height sets the scale: a 200 by 50 picture at height 32 becomes 128 by 32 logical, and
    // at ratio 1.5 the pixmap holds 192 by 48 pixels.
    const QSizeF logical(natural.width() * height / natural.height(), height);
    QPixmap result((logical * devicePixelRatio).toSize());
    // Set before the painter is made, so that it works in logical units and bounds covers the
    // whole pixmap.
    result.setDevicePixelRatio(devicePixelRatio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(QPointF(0, 0), logical);
    if (cornerRadius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(bounds, cornerRadius, cornerRadius);
        painter.setClipPath(clip);
    }
    renderer.render(&painter, bounds);
    return result;
}

QIcon icon(QStringView name)
{
    // Drawn here rather than left to the SVG icon engine, which is a plug-in a deployment may lack.
    QIcon result;
    for (const int size : {16, 24, 32, 48}) {
        result.addPixmap(pixmap(iconFile(name), size));
    }
    return result;
}

} // namespace Assets
