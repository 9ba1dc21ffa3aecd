/*
 * Loads fonts from a temporary folder and checks which family names come back. A real font beside
 * a licence text must give exactly one family, known to QFontDatabase as well; a missing folder or
 * a file that is no font must give an empty list.
 */
#include "gui/app/BundledFonts.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QTest>

class BundledFontsTest : public QObject
{
    Q_OBJECT
private slots:
    void folderWithInter_addsTheFamily();
    void missingFolderOrNoFont_addsNothing();
};

void BundledFontsTest::folderWithInter_addsTheFamily()
{
    QTemporaryDir folder;
    QVERIFY(QFile::copy(QStringLiteral(KX_INTER_REGULAR), folder.filePath(QStringLiteral("Inter-Regular.otf"))));
    QVERIFY(QFile::copy(QStringLiteral(KX_INTER_LICENCE), folder.filePath(QStringLiteral("copyright"))));

    const QStringList families = BundledFonts::load(folder.path());

    QCOMPARE(families, QStringList{QStringLiteral("Inter")});
    QVERIFY(QFontDatabase::families().contains(QStringLiteral("Inter")));
}

void BundledFontsTest::missingFolderOrNoFont_addsNothing()
{
    QTemporaryDir folder;
    QVERIFY(BundledFonts::load(folder.filePath(QStringLiteral("none"))).isEmpty());
    QFile notAFont(folder.filePath(QStringLiteral("broken.ttf")));
    QVERIFY(notAFont.open(QIODevice::WriteOnly));
    notAFont.write("not a font");
    notAFont.close();
    // Announced before the call that causes it; the test fails if this exact warning does not
    // appear.
    QTest::ignoreMessage(QtWarningMsg, "load(): cannot use font file broken.ttf");
    QVERIFY(BundledFonts::load(folder.path()).isEmpty());
}

QTEST_MAIN(BundledFontsTest)
#include "BundledFontsTest.moc"
