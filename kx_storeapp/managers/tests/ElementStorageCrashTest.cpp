#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "kx_json/kx_json.h"

// Kills a process that saves a 1999-element list in a loop at random moments: every time, the list
// file must hold one complete list from a single save.
class ElementStorageCrashTest : public QObject
{
    Q_OBJECT
private slots:
    void killedWhileSaving_fileAlwaysHoldsACompleteList();
};

void ElementStorageCrashTest::killedWhileSaving_fileAlwaysHoldsACompleteList()
{
    QTemporaryDir dir;
    const QString writer = QCoreApplication::applicationDirPath() + QStringLiteral("/element_storage_soak_writer");
    const int kills =
        qEnvironmentVariableIntValue("KX_SOAK_KILLS") > 0 ? qEnvironmentVariableIntValue("KX_SOAK_KILLS") : 20;
    QRandomGenerator random(20261215);
    qint64 lastGeneration = 0;
    for (int round = 0; round < kills; ++round) {
        QProcess process;
        process.start(writer, {dir.path()});
        QVERIFY(process.waitForStarted());
        // Let it load and complete at least one save before the first kill, then kill at random.
        QVERIFY2(process.waitForReadyRead(60000), "the writer never finished a save");
        QTest::qWait(static_cast<int>(random.bounded(250)));
        process.kill();
        QVERIFY(process.waitForFinished(5000));

        QFile file(QDir(dir.path()).filePath(QStringLiteral("transactions.json")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const std::optional<kx::json::Json> document =
            kx::json::parseLimited(std::string_view(bytes.data(), bytes.size()));
        QVERIFY2(document.has_value(), "the list file does not parse");
        const kx::json::Json& all = (*document)["all"];
        QCOMPARE(all.size(), std::size_t(1999));
        const auto generation = all.front()["generation"].get<qint64>();
        for (const auto& element : all) {
            QCOMPARE(element["generation"].get<qint64>(), generation);
            QVERIFY(element.contains("finalStatusResponse"));
        }
        // Each run went on from what the last one left: nothing was lost or rolled back.
        QVERIFY(generation >= lastGeneration);
        lastGeneration = generation;
    }
    QVERIFY(QDir(dir.path()).entryList({QStringLiteral("*.unreadable-*")}).isEmpty());
}

QTEST_GUILESS_MAIN(ElementStorageCrashTest)
#include "ElementStorageCrashTest.moc"
