/*
 * Turns the .otf and .ttf files of one folder into font families the application can use, and
 * reports the families gained.
 */
#include "gui/app/BundledFonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcFonts, "BundledFonts")
}

namespace BundledFonts {

QString defaultFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("fonts"));
}

QStringList load(const QString& folder)
{
    QStringList families;
    const QDir dir(folder);
    // Sorting by name keeps the order of the returned families the same from run to run.
    const QStringList files =
        dir.entryList({QStringLiteral("*.otf"), QStringLiteral("*.ttf")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
        // Qt answers -1 for a file it cannot use; the remaining files are still tried.
        if (id < 0) {
            qCWarning(lcFonts).noquote() << QStringLiteral("load(): cannot use font file ") + file;
            continue;
        }
        // One file may hold several families and several files may share one: a regular and a bold
        // file of Inter give a single "Inter".
        for (const QString& family : QFontDatabase::applicationFontFamilies(id))
            if (!families.contains(family))
                families.append(family);
    }
    if (!files.isEmpty())
        qCDebug(lcFonts).noquote() << QStringLiteral("load(): %1 font file(s) from %2: %3")
                                          .arg(files.size())
                                          .arg(folder, families.join(QStringLiteral(", ")));
    return families;
}

} // namespace BundledFonts
