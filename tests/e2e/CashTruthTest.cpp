// Cash payments that must not end in a lie: a restart while the customer pays, an archive made while stored
// transactions carry later time stamps than the clock, and a documents folder that takes no more bytes.
// The real binary; the CashGuard server stand-in where a device is needed, simulated cash payments elsewhere.

#include "support/CashGuardStandin.h"
#include "support/HttpWire.h"
#include "support/RunningApp.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

namespace {
QString statusOf(const QJsonObject& answer)
{
    return answer.value(QStringLiteral("status")).toString();
}

QByteArray finishedPayment(int n, const QDateTime& created)
{
    const QByteArray id = "old-" + QByteArray::number(n);
    return R"({"transactionId":"t-)" + id + R"(","timeCreated":")" +
           created.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toLatin1() + R"(","startRequest":{"id":")" + id +
           R"(","terminalId":"CG1","price":100,"type":"payment","cashPoint":1,"transactionId":0},"terminal":null,)"
           R"("cashGuardDevice":{"id":"CG1","name":"Kasse","cId":"C1"},"finalStatusResponse":{"id":")" +
           id +
           R"(","status":"success","transactionId":1,"message":"","kasseDruck":false,"canPrint":false,)"
           R"("drucktext":"","drucktext2":"","haendlerbeleg":""}})";
}
} // namespace

class CashTruthTest : public QObject
{
    Q_OBJECT
private slots:
    void restartDuringCollection_resumesUntilTheDeviceEnds();
    void restartAfterTheDeviceLostThePayment_isCancelled();
    void archiveWithLaterStamps_keepsTheRunningPayment();
    void documentsFolderFull_endsTheNewTransactionSayingSo();

private:
    // The application pointed at the stand-in, one cash device CG1 (client id C1).
    static bool prepare(RunningApp& app, const CashGuardStandin& standin)
    {
        const QByteArray config = R"({\"server\":\"127.0.0.1\",\"port\":)" + QByteArray::number(standin.port) +
                                  R"(,\"path\":\"/CashGuardWebAPI\",\"username\":\"user\"})";
        return app.writePreferences("\"cashguard_config\": \"" + config + "\", " + RunningApp::englishTexts) &&
               app.writeDocument(QStringLiteral("cg_devices.json"),
                                 R"({"all":[{"id":"CG1","name":"Kasse","cId":"C1"}]})");
    }
};

void CashTruthTest::restartDuringCollection_resumesUntilTheDeviceEnds()
{
    CashGuardStandin standin(8000);
    QVERIFY(standin.port != 0);
    RunningApp app;
    QVERIFY(prepare(app, standin));
    QVERIFY2(app.start(), qPrintable(app.lastError()));
    QCOMPARE(statusOf(post(app.port(), "/CG1/transaction_start", R"({"id":"P1","price":2500,"type":"payment"})")),
             QStringLiteral("success"));
    // The customer is paying: the balance is due and the payment's status is asked.
    QTRY_VERIFY_WITH_TIMEOUT(standin.requestsTo(QStringLiteral("/balanceDueCG")) == 1, 15000);
    QTest::qWait(2500);

    // The bridge goes down while the customer pays, and comes back.
    app.stop();
    QVERIFY2(app.start(), qPrintable(app.lastError()));
    QCOMPARE(statusOf(post(app.port(), "/CG1/transaction_status", R"({"id":"P1","type":"payment"})")),
             QStringLiteral("pending"));
    const QJsonObject final =
        waitForFinalStatus(app.port(), "/CG1/transaction_status", R"({"id":"P1","type":"payment"})");
    QCOMPARE(statusOf(final), QStringLiteral("success"));
    QVERIFY(app.log().contains("still collects transaction"));
    // The customer was asked for the money once.
    QCOMPARE(standin.requestsTo(QStringLiteral("/balanceDueCG")), 1);
}

void CashTruthTest::restartAfterTheDeviceLostThePayment_isCancelled()
{
    CashGuardStandin standin(60000);
    QVERIFY(standin.port != 0);
    RunningApp app;
    QVERIFY(prepare(app, standin));
    QVERIFY2(app.start(), qPrintable(app.lastError()));
    QCOMPARE(statusOf(post(app.port(), "/CG1/transaction_start", R"({"id":"P2","price":700,"type":"payment"})")),
             QStringLiteral("success"));
    QTRY_VERIFY_WITH_TIMEOUT(standin.requestsTo(QStringLiteral("/balanceDueCG")) == 1, 15000);
    QTest::qWait(500);
    app.stop();
    // Meanwhile the device was reset: it has no payment.
    QVERIFY(standin.control(R"({"devices":{"C1":"ready"}})"));
    QVERIFY2(app.start(), qPrintable(app.lastError()));
    const QJsonObject final =
        waitForFinalStatus(app.port(), "/CG1/transaction_status", R"({"id":"P2","type":"payment"})");
    QCOMPARE(statusOf(final), QStringLiteral("error"));
    QCOMPARE(final.value(QStringLiteral("transactionId")).toInteger(), qint64(-1));
    QVERIFY(app.log().contains("the device has no payment of the pending transaction"));
}

// A clock that ran ahead and was corrected leaves 1999 finished payments stamped later than now. The next
// payment makes 2000: the archive takes finished ones only, and the payment runs to its end.
void CashTruthTest::archiveWithLaterStamps_keepsTheRunningPayment()
{
    RunningApp app;
    QByteArray list = "{\"all\":[";
    const QDateTime ahead = QDateTime::currentDateTime().addDays(1);
    for (int n = 0; n < 1999; ++n)
        list += (n ? "," : "") + finishedPayment(n, ahead.addSecs(n));
    list += "]}";
    QVERIFY(app.writeDocument(QStringLiteral("transactions.json"), list));
    QVERIFY(
        app.writeDocument(QStringLiteral("cg_devices.json"), R"({"all":[{"id":"CG1","name":"Kasse","cId":"C1"}]})"));
    QVERIFY(app.writePreferences(R"("cashguard_sim_mode": true)"));
    QVERIFY2(app.start(), qPrintable(app.lastError()));

    QCOMPARE(statusOf(post(app.port(), "/CG1/transaction_start", R"({"id":"A1","price":900,"type":"payment"})")),
             QStringLiteral("success"));
    QCOMPARE(statusOf(waitForFinalStatus(app.port(), "/CG1/transaction_status", R"({"id":"A1","type":"payment"})")),
             QStringLiteral("success"));
    QTRY_VERIFY_WITH_TIMEOUT(app.log().contains("elements to archive-file"), 10000);
    // The queue is free again: the next payment runs too (simulated payments alternate, so it fails).
    QCOMPARE(statusOf(post(app.port(), "/CG1/transaction_start", R"({"id":"A2","price":900,"type":"payment"})")),
             QStringLiteral("success"));
    QCOMPARE(statusOf(waitForFinalStatus(app.port(), "/CG1/transaction_status", R"({"id":"A2","type":"payment"})")),
             QStringLiteral("error"));
    const QJsonArray stored = QJsonDocument::fromJson(readAllFrom(app.path("Documents/transactions.json")))
                                  .object()
                                  .value(QStringLiteral("all"))
                                  .toArray();
    QVERIFY(std::any_of(stored.begin(), stored.end(), [](const QJsonValue& element) {
        return element[QStringLiteral("startRequest")][QStringLiteral("id")].toString() == u"A1";
    }));
}

// The documents folder takes no more bytes (the application's file-size limit, at the size the list has):
// no device is touched, and after half a minute the POS is told that the transaction could not be stored.
void CashTruthTest::documentsFolderFull_endsTheNewTransactionSayingSo()
{
    RunningApp app;
    app.process().setChildProcessModifier([] { ::signal(SIGXFSZ, SIG_IGN); });
    QVERIFY(
        app.writeDocument(QStringLiteral("cg_devices.json"), R"({"all":[{"id":"CG1","name":"Kasse","cId":"C1"}]})"));
    QVERIFY(app.writePreferences(R"("cashguard_sim_mode": true, )" + QByteArray(RunningApp::englishTexts)));
    QVERIFY2(app.start(), qPrintable(app.lastError()));
    QTRY_VERIFY(QFileInfo::exists(app.path("Documents/transactions.json")));
    rlimit limit = {};
    QVERIFY(::prlimit(static_cast<pid_t>(app.pid()), RLIMIT_FSIZE, nullptr, &limit) == 0);
    limit.rlim_cur = std::min<rlim_t>(QFileInfo(app.path("Documents/transactions.json")).size(), limit.rlim_max);
    QVERIFY(::prlimit(static_cast<pid_t>(app.pid()), RLIMIT_FSIZE, &limit, nullptr) == 0);

    QElapsedTimer waited;
    waited.start();
    QCOMPARE(statusOf(post(app.port(), "/CG1/transaction_start", R"({"id":"D1","price":900,"type":"payment"})")),
             QStringLiteral("success"));
    QJsonObject answer;
    QTRY_VERIFY_WITH_TIMEOUT(
        statusOf(answer = post(app.port(), "/CG1/transaction_status", R"({"id":"D1","type":"payment"})")) != u"pending",
        45000);
    QVERIFY2(waited.elapsed() >= 29000, qPrintable(QString::number(waited.elapsed())));
    QCOMPARE(statusOf(answer), QStringLiteral("error"));
    QCOMPARE(answer.value(QStringLiteral("message")).toString(),
             QStringLiteral("The transaction could not be stored and was not started; no device was touched."));
    QVERIFY(!app.log().contains("_finalizePendingCashGuardTransaction()"));
    QTRY_VERIFY(app.log().contains("could not be stored in " + QDir(app.path("Documents")).absolutePath().toUtf8()));
}

QTEST_GUILESS_MAIN(CashTruthTest)
#include "CashTruthTest.moc"
