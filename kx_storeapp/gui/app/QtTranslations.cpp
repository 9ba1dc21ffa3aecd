/*
 * Keeps at most one Qt translation installed and swaps it when the language changes. The candidate
 * is loaded first, then the old one is removed, and only a successful load is installed and kept.
 */
#include "gui/app/QtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTranslator>

namespace {
Q_LOGGING_CATEGORY(lc, "QtTranslations")
}

QtTranslations::QtTranslations(QStringList folders) : _folders(std::move(folders)) {}

QtTranslations::~QtTranslations()
{
    if (_translator)
        QCoreApplication::removeTranslator(_translator.get());
}

QStringList QtTranslations::standardFolders()
{
    return {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

QString QtTranslations::fileBaseName(QStringView languageCode)
{
    return QStringLiteral("qtbase_") + languageCode.toString().toLower();
}

bool QtTranslations::use(QStringView languageCode)
{
    auto translator = std::make_unique<QTranslator>();
    const QString name = fileBaseName(languageCode);
    QString loaded;
    for (const QString& folder : _folders) {
        // An empty folder is skipped because QTranslator would then look relative to the working
        // directory. It may also settle for a shorter name, "qtbase_de" for "qtbase_de_at", so the
        // path is read back from it.
        if (!folder.isEmpty() && translator->load(name, folder)) {
            loaded = translator->filePath();
            break;
        }
    }
    // Removed even when nothing was found, so Qt's texts do not stay in the previous language.
    if (_translator) {
        QCoreApplication::removeTranslator(_translator.get());
        _translator.reset();
    }
    _loadedFile.clear();
    if (loaded.isEmpty()) {
        qCDebug(lc).noquote() << QStringLiteral("use(): no ") + name + QStringLiteral(".qm in ") +
                                     _folders.join(QStringLiteral(", "));
        return false;
    }
    // Installing sends every widget a LanguageChange; Qt builds its menus and boxes afresh from it.
    QCoreApplication::installTranslator(translator.get());
    _translator = std::move(translator);
    _loadedFile = loaded;
    qCDebug(lc).noquote() << QStringLiteral("use(): Qt's texts from ") + loaded;
    return true;
}
