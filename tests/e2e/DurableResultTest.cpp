#include "AppProcess.h"

// A result reaches the POS only once it is on disk, and a transaction is on disk before its device
// starts: otherwise a crash could lose a payment the customer has made. The disk is made to refuse
// writes by putting a directory where "transactions.json" is renamed to.
class DurableResultTest : public QObject
{
    Q_OBJECT
private slots:
    void writesRefused_holdDeviceStartAndResult();

private:
    struct App
    {
        AppHome home;
        quint16 port = freePort();
        QProcess process;
        QByteArray log;

        App()
        {
            QDir().mkpath(home.path("config/kx_storeapp"));
            writeFile(home.path("config/kx_storeapp/preferences.json"),
                      "{\"http_port\": " + QByteArray::number(port) + ", \"cashguard_sim_mode\": true}");
            writeFile(home.path("Documents/cg_devices.json"), R"({"all":[{"id":"CG1","name":"Kasse","cId":"C1"}]})");
            process.setProcessEnvironment(home.environment());
            process.setProcessChannelMode(QProcess::MergedChannels);
            process.start(QStringLiteral(KX_STOREAPP_BINARY));
        }
        ~App()
        {
            process.kill();
            process.waitForFinished();
        }
        QString listFile() const { return home.path("Documents/transactions.json"); }
        void refuseWrites() const
        {
            QFile::remove(listFile());
            QDir().mkpath(listFile() + QStringLiteral("/occupied"));
        }
        void allowWrites() const { QDir(listFile()).removeRecursively(); }
        // Lets the application run for a while, collecting what it logs.
        void runFor(int ms)
        {
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < ms) {
                process.waitForReadyRead(50);
                log += process.readAll();
            }
        }
        QString status(const QByteArray& id)
        {
            return post(port, "/CG1/transaction_status", "{\"type\":\"payment\",\"id\":\"" + id + "\"}")
                .value(QStringLiteral("status"))
                .toString();
        }
    };
};

void DurableResultTest::writesRefused_holdDeviceStartAndResult()
{
    App app;
    QVERIFY(!postWhenUp(app.port, "/CG1/transaction_status", R"({"type":"payment","id":"none"})").isEmpty());

    // A new transaction that cannot be stored does not reach its device.
    app.refuseWrites();
    QCOMPARE(post(app.port, "/CG1/transaction_start", R"({"id":"C1","price":500,"type":"payment"})")
                 .value(QStringLiteral("status")).toString(),
             QStringLiteral("success"));
    app.runFor(5000);
    QVERIFY2(app.log.contains("_queueProcessNext(): processing next transaction"), app.log.constData());
    QVERIFY2(app.log.contains("transactions.json could not be written; retrying in a second"), app.log.constData());
    QVERIFY(!app.log.contains("_finalizePendingCashGuardTransaction()"));
    QCOMPARE(app.status("C1"), QStringLiteral("pending"));

    // Once the disk takes it, the device starts; while its result cannot be stored, the POS hears "pending".
    app.allowWrites();
    QElapsedTimer waiting;
    waiting.start();
    while (!readAllFrom(app.listFile()).contains("\"C1\"") && waiting.elapsed() < 5000)
        QTest::qWait(20);
    QVERIFY(readAllFrom(app.listFile()).contains("\"C1\""));
    QVERIFY(!readAllFrom(app.listFile()).contains("finalStatusResponse"));
    app.refuseWrites();
    app.runFor(4000);
    QVERIFY2(app.log.contains("_finalizePendingCashGuardTransaction(): success=true"), app.log.constData());
    QCOMPARE(app.status("C1"), QStringLiteral("pending"));

    app.allowWrites();
    const QJsonObject answer = waitForFinalStatus(app.port, "/CG1/transaction_status", R"({"type":"payment","id":"C1"})");
    QCOMPARE(answer.value(QStringLiteral("status")).toString(), QStringLiteral("success"));
    const QJsonObject stored = QJsonDocument::fromJson(readAllFrom(app.listFile())).object();
    const QJsonObject transaction = stored.value(QStringLiteral("all")).toArray().at(0).toObject();
    QCOMPARE(transaction.value(QStringLiteral("finalStatusResponse")).toObject().value(QStringLiteral("status")).toString(),
             QStringLiteral("success"));
}

QTEST_GUILESS_MAIN(DurableResultTest)
#include "DurableResultTest.moc"
