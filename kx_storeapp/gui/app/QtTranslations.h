#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

class QTranslator;

// Qt's own texts (a text field's context menu, the buttons of Qt's message boxes) in the window's language:
// Qt's qtbase_<language>.qm, taken from the folder "translations" beside the program, where the build puts
// them for the program to be shipped with, or else from the Qt installation's own translations folder.
// While it lives, the translation of the last language is installed in the application.
class QtTranslations
{
public:
    // Looks in these folders, in this order; by default standardFolders().
    explicit QtTranslations(QStringList folders = standardFolders());
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Installs Qt's translation for the language code ("de", "cs" …) in place of the one before. False when no
    // folder has it: Qt then speaks English.
    bool use(QStringView languageCode);
    // The file that was loaded last; empty when none.
    const QString& loadedFile() const { return _loadedFile; }

    // "translations" beside the program, then Qt's own translations folder.
    static QStringList standardFolders();
    // The name Qt's translation for a language code has: "qtbase_de".
    static QString fileBaseName(QStringView languageCode);

private:
    QStringList _folders;
    std::unique_ptr<QTranslator> _translator;
    QString _loadedFile;
};
