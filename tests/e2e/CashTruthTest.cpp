// Cash payments that must not end in a lie: a restart while the customer pays, and an archive made while
// stored transactions carry later time stamps than the clock (a documents folder that takes no more writes is
// UnwritableDocumentsTest's).
// The real binary; the CashGuard server stand-in where a device is needed, simulated cash payments elsewhere.

#include "support/CashGuardStandin.h"
#include "support/HttpWire.h"
#include "support/RunningApp.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <algorithm>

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
    // Prepared and started as above, with the payment `body` on CG1 accepted and its balance due asked of
    // the device: the customer is paying.
    static bool startCollecting(RunningApp& app, CashGuardStandin& standin, const QByteArray& body)
    {
        if (standin.port == 0 || !prepare(app, standin) || !app.start() ||
            statusOf(post(app.port(), "/CG1/transaction_start", body)) != u"success")
            return false;
        return QTest::qWaitFor([&] { return standin.requestsTo(QStringLiteral("/balanceDueCG")) == 1; }, 15000);
    }
};

void CashTruthTest::restartDuringCollection_resumesUntilTheDeviceEnds()
{
    CashGuardStandin standin(8000);
    RunningApp app;
    QVERIFY2(startCollecting(app, standin, R"({"id":"P1","price":2500,"type":"payment"})"),
             qPrintable(app.lastError()));
    // The payment's status is being asked.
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
    RunningApp app;
    QVERIFY2(startCollecting(app, standin, R"({"id":"P2","price":700,"type":"payment"})"), qPrintable(app.lastError()));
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

QTEST_GUILESS_MAIN(CashTruthTest)
#include "CashTruthTest.moc"
