#include "support/HttpWire.h"
#include "support/RunningApp.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// A result reaches the POS only once it is on disk, and a transaction is on disk before its device
// starts: otherwise a crash could lose a payment the customer has made. The disk is made to refuse
// writes by putting a directory where "transactions.json" is renamed to.
class DurableResultTest : public QObject
{
    Q_OBJECT
private slots:
    void writesRefused_holdDeviceStartAndResult();

private:
    // The application with cash payments in simulation mode and one cash device, CG1; its standard output
    // and error both go to log().
    struct App : RunningApp
    {
        [[nodiscard]] bool prepareAndLaunch()
        {
            process().setProcessChannelMode(QProcess::MergedChannels);
            return writePreferences(R"("cashguard_sim_mode": true)") &&
                   writeDocument(QStringLiteral("cg_devices.json"),
                                 R"({"all":[{"id":"CG1","name":"Kasse","cId":"C1"}]})") &&
                   launch();
        }
        QString listFile() const { return path("Documents/transactions.json"); }
        void refuseWrites() const
        {
            QFile::remove(listFile());
            QDir().mkpath(listFile() + QStringLiteral("/occupied"));
        }
        void allowWrites() const { QDir(listFile()).removeRecursively(); }
        QString status(const QByteArray& id)
        {
            return post(port(), "/CG1/transaction_status", "{\"type\":\"payment\",\"id\":\"" + id + "\"}")
                .value(QStringLiteral("status"))
                .toString();
        }
    };
};

void DurableResultTest::writesRefused_holdDeviceStartAndResult()
{
    App app;
    QVERIFY2(app.prepareAndLaunch(), qPrintable(app.lastError()));
    QVERIFY(!postWhenUp(app.port(), "/CG1/transaction_status", R"({"type":"payment","id":"none"})").isEmpty());

    // A new transaction that cannot be stored does not reach its device.
    app.refuseWrites();
    QCOMPARE(post(app.port(), "/CG1/transaction_start", R"({"id":"C1","price":500,"type":"payment"})")
                 .value(QStringLiteral("status"))
                 .toString(),
             QStringLiteral("success"));
    app.runFor(5000);
    QVERIFY2(app.log().contains("_queueProcessNext(): processing next transaction"), app.log().constData());
    QVERIFY2(app.log().contains("transactions.json could not be written; retrying in a second"), app.log().constData());
    QVERIFY(!app.log().contains("_finalizePendingCashGuardTransaction()"));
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
    QVERIFY2(app.log().contains("_finalizePendingCashGuardTransaction(): success=true"), app.log().constData());
    QCOMPARE(app.status("C1"), QStringLiteral("pending"));

    app.allowWrites();
    const QJsonObject answer =
        waitForFinalStatus(app.port(), "/CG1/transaction_status", R"({"type":"payment","id":"C1"})");
    QCOMPARE(answer.value(QStringLiteral("status")).toString(), QStringLiteral("success"));
    const QJsonObject stored = QJsonDocument::fromJson(readAllFrom(app.listFile())).object();
    const QJsonObject transaction = stored.value(QStringLiteral("all")).toArray().at(0).toObject();
    QCOMPARE(
        transaction.value(QStringLiteral("finalStatusResponse")).toObject().value(QStringLiteral("status")).toString(),
        QStringLiteral("success"));
}

QTEST_GUILESS_MAIN(DurableResultTest)
#include "DurableResultTest.moc"
