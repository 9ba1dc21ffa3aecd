// A file that another program is reading while it is replaced: on Windows the replace is refused while
// the reader holds the file (Qt's readers do not share its deletion), so the write must wait for the
// reader instead of being lost. Elsewhere the replace never waits; the same checks hold.
#include "kx_storage_repository/DurableFile.h"

#include <QDir>
#include <QFile>
#include <QFuture>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtConcurrent>

class DurableFileReaderTest : public QObject
{
    Q_OBJECT
private slots:
    void replaceWhileAReaderHoldsTheFile_writesOnceTheReaderIsDone();
    void readerThatNeverLetsGo_failsAndKeepsTheOldFile();
};

void DurableFileReaderTest::replaceWhileAReaderHoldsTheFile_writesOnceTheReaderIsDone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("transactions.json"));
    QVERIFY(kx::files::writeDurably(path, "{\"all\":[]}"));
    auto reader = std::make_unique<QFile>(path);
    QVERIFY(reader->open(QIODevice::ReadOnly));

    QFuture<bool> writing = QtConcurrent::run([path] { return kx::files::writeDurably(path, "{\"all\":[1,2,3]}"); });
    QThread::msleep(300); // the writer meets the open file
    reader.reset();
    writing.waitForFinished();

    QVERIFY(writing.result());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("{\"all\":[1,2,3]}"));
}

void DurableFileReaderTest::readerThatNeverLetsGo_failsAndKeepsTheOldFile()
{
#ifndef Q_OS_WIN
    QSKIP("only Windows refuses to replace a file that is open");
#endif
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("transactions.json"));
    QVERIFY(kx::files::writeDurably(path, "old"));
    QFile reader(path);
    QVERIFY(reader.open(QIODevice::ReadOnly));

    QString error;
    QVERIFY(!kx::files::writeDurably(path, "new", &error));

    QVERIFY(!error.isEmpty());
    QCOMPARE(reader.readAll(), QByteArray("old"));
    reader.close();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("transactions.json")});
}

QTEST_GUILESS_MAIN(DurableFileReaderTest)
#include "DurableFileReaderTest.moc"
