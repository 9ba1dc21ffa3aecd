/*
 * Finds the rendered PNG files of a drawing and makes pixmaps and icons from them. The SVG path
 * serves only as a key: renditions() lists the files that share its stem, bestRendition() chooses
 * one by device pixels, and pixmap() scales it and rounds its corners. An unknown picture raises
 * no error but passes through as an empty list, a null image and a null pixmap.
 */
#include "gui/widgets/Assets.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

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
    // The length is passed along because a string_view need not end in a zero.
    const auto latin = [](std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); };
    return path(QStringLiteral("flag_%1_%2.svg").arg(latin(language.languageCode()), latin(language.countryCode())));
}

QString iconFile(QStringView name)
{
    return path(QStringLiteral("icon_%1.svg").arg(name));
}

QStringList renditions(const QString& picture)
{
    const QString stem = QFileInfo(picture).completeBaseName();
    if (stem.isEmpty()) {
        return {};
    }
    QStringList files;
    const QStringList names = QDir(folder.toString()).entryList({stem + QStringLiteral("_*.png")}, QDir::Files);
    for (const QString& name : names) {
        // "<stem>_<digits>.png" or "<stem>_<digits>@2x.png", so that "icon_at" does not take "icon_at_x_16.png".
        const QStringView rest = QStringView(name).mid(stem.size() + 1).chopped(4);
        const QStringView digits = rest.endsWith(u"@2x") ? rest.chopped(3) : rest;
        bool number = false;
        if (digits.toInt(&number) > 0 && number) {
            files.append(path(name));
        }
    }
    return files;
}

namespace {
// The rendition of exactly `deviceHeight` pixels, else the smallest larger one, else the largest.
QImage bestRendition(const QString& picture, int deviceHeight)
{
    QImage best;
    for (const QString& file : renditions(picture)) {
        QImage image(file);
        if (image.isNull()) {
            continue;
        }
        // Goes by the loaded image's height, not the digits in the name, so an @2x file counts
        // with its real pixels. With files of 16, 32 and 48 and 24 wanted, 16 is taken first, 32
        // replaces it as the first that fits, and 48 is passed over. With 60 wanted none fits and
        // 48 wins.
        const bool fits = image.height() >= deviceHeight;
        const bool bestFits = !best.isNull() && best.height() >= deviceHeight;
        if (best.isNull() || (fits && (!bestFits || image.height() < best.height())) ||
            (!fits && !bestFits && image.height() > best.height())) {
            best = image;
        }
        if (best.height() == deviceHeight) {
            break;
        }
    }
    return best;
}
} // namespace

QPixmap pixmap(const QString& picture, int height, qreal devicePixelRatio, qreal cornerRadius)
{
    if (height <= 0 || devicePixelRatio <= 0) {
        return {};
    }
    // A height of 22 at a ratio of 1.5 asks for 33 device pixels.
    const int deviceHeight = qRound(height * devicePixelRatio);
    QImage image = bestRendition(picture, deviceHeight);
    if (image.isNull()) {
        return {};
    }
    if (image.height() != deviceHeight) {
        image = image.scaledToHeight(deviceHeight, Qt::SmoothTransformation);
    }
    if (cornerRadius <= 0) {
        QPixmap result = QPixmap::fromImage(image);
        result.setDevicePixelRatio(devicePixelRatio);
        return result;
    }
    QPixmap result(image.size());
    // Set before the painter starts, so that it draws in device-independent units: an image of 40
    // by 40 at a ratio of 2 fills bounds of 20 by 20, and the corner radius looks the same on
    // every screen.
    result.setDevicePixelRatio(devicePixelRatio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(QPointF(0, 0), QSizeF(image.size()) / devicePixelRatio);
    QPainterPath clip;
    clip.addRoundedRect(bounds, cornerRadius, cornerRadius);
    painter.setClipPath(clip);
    painter.drawImage(bounds, image);
    return result;
}

QIcon icon(QStringView name)
{
    // Each size from its own rendition, so that the icon stays sharp where a style picks a size.
    QIcon result;
    // A name without renditions adds only null pixmaps, which QIcon ignores, so the icon stays
    // null.
    for (const int size : {16, 24, 32, 48}) {
        result.addPixmap(pixmap(iconFile(name), size));
    }
    return result;
}

} // namespace Assets
