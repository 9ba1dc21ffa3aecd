/*
 * Checks that Qt's own widget texts follow the chosen language, with the first entry of a text
 * field's context menu as the probe. Most tests call use() on a QtTranslations object, then
 * compare loadedFile() or the probe with what that language should give. The last test goes
 * through ContextManager instead and shows that its end returns Qt to English.
 */
#include "gui/app/QtTranslations.h"
#include "gui/app/ContextManager.h"
#include "gui/tests/support/ServicesFixture.h"
#include "kxstore_common/config/AppLanguage.h"
#include "services/ContextService.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
// What a text field's context menu offers first, in the language Qt speaks now.
QString firstMenuEntry()
{
    // Made anew for each call, as the texts are translated when the menu is created.
    QLineEdit field;
    // The caller owns this menu. Declared after the field, it is deleted first, so the field as
    // its parent does not delete it again.
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    // Without the shortcut after the tab ("Strg+Z" in German).
    return menu->actions().isEmpty() ? QString() : menu->actions().first()->text().section(u'\t', 0, 0);
}
} // namespace

class QtTranslationsTest : public QObject
{
    Q_OBJECT
private slots:
    void use_qtSpeaksTheLanguage_data();
    void use_qtSpeaksTheLanguage();
    void shippedBesideTheProgram_data();
    void shippedBesideTheProgram();
    void missing_qtSpeaksEnglish();
    void windowLanguageChange_qtsTextsFollow();
};

void QtTranslationsTest::use_qtSpeaksTheLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("undo");
    QTest::newRow("de") << u"de"_s << u"&Rückgängig"_s;
    QTest::newRow("cs") << u"cs"_s << u"&Zpět"_s;
    QTest::newRow("es") << u"es"_s << u"&Deshacer"_s;
    QTest::newRow("fr") << u"fr"_s << u"&Annuler"_s;
    QTest::newRow("it") << u"it"_s << u"Ann&ulla"_s;
    QTest::newRow("nl") << u"nl"_s << u"&Ongedaan maken"_s;
    // English is the source text of Qt, yet use() must still succeed and name a catalogue file for
    // it.
    QTest::newRow("en") << u"en"_s << u"&Undo"_s;
}

void QtTranslationsTest::use_qtSpeaksTheLanguage()
{
    QFETCH(QString, code);
    QFETCH(QString, undo);
    QtTranslations translations;
    QVERIFY(translations.use(code));
    // Just the file name is compared, as the folder depends on where Qt is installed.
    QCOMPARE(QFileInfo(translations.loadedFile()).fileName(), u"qtbase_"_s + code + u".qm"_s);
    QCOMPARE(firstMenuEntry(), undo);
}

void QtTranslationsTest::shippedBesideTheProgram_data()
{
    QTest::addColumn<QString>("code");
    for (const char* code : {"cs", "de", "en", "es", "fr", "it", "nl"})
        QTest::newRow(code) << QString::fromLatin1(code);
}

void QtTranslationsTest::shippedBesideTheProgram()
{
    QFETCH(QString, code);
    // The build's copy beside the program, which a package takes along.
    const QString shipped = QStringLiteral(KX_QT_TRANSLATIONS_OUTPUT_DIR);
    // Checked on its own first, so a file that was not copied is reported with the folder it
    // should be in.
    QVERIFY2(QFileInfo::exists(QDir(shipped).filePath(QtTranslations::fileBaseName(code) + u".qm"_s)),
             qPrintable(shipped));
    QtTranslations translations({shipped});
    QVERIFY(translations.use(code));
    // Shows that the copy was loaded and not the one of the Qt installation.
    QCOMPARE(QFileInfo(translations.loadedFile()).absolutePath(), QFileInfo(shipped).absoluteFilePath());
}

void QtTranslationsTest::missing_qtSpeaksEnglish()
{
    QtTranslations translations;
    QVERIFY(translations.use(u"de"));
    QCOMPARE(firstMenuEntry(), u"&Rückgängig"_s);
    // A language Qt has no texts for takes the German ones away rather than keeping them.
    QVERIFY(!translations.use(u"xx"));
    QVERIFY(translations.loadedFile().isEmpty());
    QCOMPARE(firstMenuEntry(), u"&Undo"_s);
}

void QtTranslationsTest::windowLanguageChange_qtsTextsFollow()
{
    ServicesFixture fixture;
    // Held by pointer so that the test can end it before the fixture, whose context it refers to.
    auto manager = std::make_unique<ContextManager>(*fixture.context, AppLanguage::Deutsch);
    QCOMPARE(firstMenuEntry(), u"&Rückgängig"_s);
    manager->setLanguage(AppLanguage::Czech);
    QCOMPARE(firstMenuEntry(), u"&Zpět"_s);
    manager->setLanguage(AppLanguage::English);
    QCOMPARE(firstMenuEntry(), u"&Undo"_s);
    // Schweizerdeutsch has the language code de, so Qt's German catalogue serves it too.
    manager->setLanguage(AppLanguage::Schweizerdeutsch);
    QCOMPARE(firstMenuEntry(), u"&Rückgängig"_s);
    // The window gone, Qt speaks English again.
    manager.reset();
    QCOMPARE(firstMenuEntry(), u"&Undo"_s);
}

QTEST_MAIN(QtTranslationsTest)
#include "QtTranslationsTest.moc"
