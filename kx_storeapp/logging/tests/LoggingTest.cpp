#include "logging/Logging.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {
Q_LOGGING_CATEGORY(lcTest, "LoggingTest")

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lets the event loop run and wait for events once, as the application's loop does between requests.
void runLoopBriefly()
{
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}
} // namespace

// Log lines reach the file complete and in order, whether written in a batch at the end of a loop pass,
// at once from another thread, or across a rotation.
class LoggingTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void linesOfALoopPass_reachTheFileInOrder();
    void warningsAndLinesOfOtherThreads_areWrittenAtOnce();
    void rotation_keepsWholeLinesAndTheNewestInTheCurrentFile();
    void aLineLongerThanTheLimit_getsAFileOfItsOwn();
    void debugLine_writesWhatAQtDebugLineWrites();

private:
    std::unique_ptr<QTemporaryDir> _dir;
    QString _path;
};

void LoggingTest::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    _path = _dir->filePath(QStringLiteral("logs/test.log"));
}

void LoggingTest::linesOfALoopPass_reachTheFileInOrder()
{
    kx::logging::install(_path);
    for (int i = 0; i < 500; ++i)
        qCDebug(lcTest, "line %d", i);
    qDebug("no logger name");
    runLoopBriefly();
    const QList<QByteArray> lines = contentOf(_path).split('\n');
    QCOMPARE(lines.size(), 502); // the last element is what follows the final line break
    for (int i = 0; i < 500; ++i)
        QCOMPARE(lines[i], QByteArray("LoggingTest: line ") + QByteArray::number(i));
    QCOMPARE(lines[500], QByteArray("no logger name"));
    QVERIFY(lines[501].isEmpty());
}

void LoggingTest::warningsAndLinesOfOtherThreads_areWrittenAtOnce()
{
    kx::logging::install(_path);
    qCDebug(lcTest, "waits for the loop");
    qCWarning(lcTest, "a warning");
    // The warning takes the waiting line along, in its order.
    QCOMPARE(contentOf(_path), QByteArray("LoggingTest: waits for the loop\nLoggingTest: a warning\n"));

    QThread* worker = QThread::create([] { qCDebug(lcTest, "from a worker"); });
    worker->start();
    QVERIFY(worker->wait(5000));
    delete worker;
    QVERIFY(contentOf(_path).endsWith("LoggingTest: from a worker\n"));
}

void LoggingTest::rotation_keepsWholeLinesAndTheNewestInTheCurrentFile()
{
    constexpr qint64 limit = 100;
    kx::logging::install(_path, limit);
    for (int i = 0; i < 40; ++i)
        qCDebug(lcTest, "entry %02d", i); // 22 bytes a line: four fit into a file
    runLoopBriefly();

    QByteArray kept;
    for (const QString& name :
         {_path + QStringLiteral(".3"), _path + QStringLiteral(".2"), _path + QStringLiteral(".1"), _path}) {
        const QByteArray content = contentOf(name);
        QVERIFY2(!content.isEmpty(), qPrintable(name));
        QVERIFY2(content.size() <= limit, qPrintable(name));
        QVERIFY2(content.endsWith('\n'), qPrintable(name));
        kept += content;
    }
    QVERIFY(!QFile::exists(_path + QStringLiteral(".4")));
    // The four files hold the newest lines without a gap, the newest last.
    const QList<QByteArray> lines = kept.trimmed().split('\n');
    QCOMPARE(lines.last(), QByteArray("LoggingTest: entry 39"));
    for (qsizetype i = 1; i < lines.size(); ++i)
        QCOMPARE(lines[i].right(2).toInt(), lines[i - 1].right(2).toInt() + 1);
}

void LoggingTest::aLineLongerThanTheLimit_getsAFileOfItsOwn()
{
    constexpr qint64 limit = 100;
    kx::logging::install(_path, limit);
    qCDebug(lcTest, "short");
    const QByteArray longText(150, 'x');
    qCDebug(lcTest, "%s", longText.constData());
    qCDebug(lcTest, "after");
    runLoopBriefly();
    QCOMPARE(contentOf(_path + QStringLiteral(".2")), QByteArray("LoggingTest: short\n"));
    QCOMPARE(contentOf(_path + QStringLiteral(".1")), "LoggingTest: " + longText + "\n");
    QCOMPARE(contentOf(_path), QByteArray("LoggingTest: after\n"));
}

void LoggingTest::debugLine_writesWhatAQtDebugLineWrites()
{
    kx::logging::install(_path);
    kx::logging::debugLine(lcTest(), "op(): ", "plain text");
    qCDebug(lcTest).noquote() << QStringLiteral("op(): plain text");
    // Bytes that are not UTF-8 take the handler's way, and come out as it writes them.
    const QByteArray mixed("bytes \xff\xfe and \xc3\xa4");
    kx::logging::debugLine(lcTest(),
                           "op(): ", std::string_view(mixed.constData(), static_cast<std::size_t>(mixed.size())));
    qCDebug(lcTest).noquote() << QStringLiteral("op(): ") + QString::fromUtf8(mixed);
    runLoopBriefly();
    const QList<QByteArray> lines = contentOf(_path).split('\n');
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[0], QByteArray("LoggingTest: op(): plain text"));
    QCOMPARE(lines[1], lines[0]);
    QCOMPARE(lines[2], lines[3]);
    QVERIFY(lines[2].endsWith("and \xc3\xa4"));
}

QTEST_GUILESS_MAIN(LoggingTest)
#include "LoggingTest.moc"
