// What the POS is told about amounts, refunds and status queries, against the real binary with the easyZVT
// stand-in for card jobs and simulated cash payments; the stored history is written beforehand as the
// application keeps it.

#include "support/HttpWire.h"
#include "support/RunningApp.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
// The devices are raw JSON because the same bytes serve twice: as entries of the device lists and
// embedded in the stored transactions. A stored payment therefore carries exactly the device that
// is configured, and storedTransaction() reads the id back out of it. The addresses are from a
// range reserved for documentation, so no real terminal answers there.
const QByteArray terminalT1 =
    R"({"terminalId":"T1","name":"Counter","ip":"192.0.2.10","kasseNr":1,"kasseDruck":false})";
const QByteArray terminalT2 = R"({"terminalId":"T2","name":"Bar","ip":"192.0.2.11","kasseNr":2,"kasseDruck":false})";
const QByteArray terminalT9 =
    R"({"terminalId":"T9","name":"Terrace","ip":"192.0.2.19","kasseNr":9,"kasseDruck":false})";
// Hand-edited: no address.
const QByteArray terminalT3 = R"({"terminalId":"T3","name":"Broken","ip":"","kasseNr":3,"kasseDruck":false})";
// A cash device has its id under "id", a card terminal under "terminalId"; storedTransaction()
// picks the key by its card flag.
const QByteArray cashCG1 = R"({"id":"CG1","name":"Kasse","cId":"C1"})";

// A finished transaction as the application stores it.
QByteArray storedTransaction(const QByteArray& transactionId, const QByteArray& requestId, const QByteArray& device,
                             bool card, const QByteArray& type, qint64 price, qint64 receipt, const QByteArray& status,
                             const QDateTime& created, qint64 refundedReceipt = 0)
{
    // Taken from the device itself, so the request's terminalId cannot disagree with the device
    // stored beside it. A wrong card flag would look up the missing key and give an empty id.
    const QByteArray deviceId = QJsonDocument::fromJson(device)
                                    .object()
                                    .value(card ? QStringLiteral("terminalId") : QStringLiteral("id"))
                                    .toString()
                                    .toUtf8();
    // Put together as text without escaping, so ids, types and statuses must not contain quotes or
    // backslashes. Two numbers are called transactionId: the one in startRequest is the receipt a
    // refund refers to (0 for a payment), the one in finalStatusResponse is the receipt of this
    // transaction. Of terminal and cashGuardDevice one holds the device and the other is null.
    return R"({"transactionId":")" + transactionId + R"(","timeCreated":")" +
           created.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toLatin1() + R"(","startRequest":{"id":")" +
           requestId + R"(","terminalId":")" + deviceId + R"(","price":)" + QByteArray::number(price) + R"(,"type":")" +
           type + R"(","cashPoint":1,"transactionId":)" + QByteArray::number(refundedReceipt) + R"(},"terminal":)" +
           (card ? device : QByteArray("null")) + R"(,"cashGuardDevice":)" + (card ? QByteArray("null") : device) +
           R"(,"finalStatusResponse":{"id":")" + requestId + R"(","status":")" + status + R"(","transactionId":)" +
           QByteArray::number(receipt) +
           R"(,"message":"","kasseDruck":false,"canPrint":true,"drucktext":"","drucktext2":"","haendlerbeleg":""}})";
}

QString statusOf(const QJsonObject& answer)
{
    // A missing field or an empty answer gives an empty string, which then fails the comparison
    // with the expected text instead of crashing.
    return answer.value(QStringLiteral("status")).toString();
}
QString messageOf(const QJsonObject& answer)
{
    return answer.value(QStringLiteral("message")).toString();
}
} // namespace

class RequestTruthTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the slots in the order they are declared here, with initTestCase() first and
    // cleanupTestCase() last, and the _data slots only supply rows. The order matters, as the
    // tests share one program and one history: refund() expects 5.00 left of payment B-1, and
    // refundsUnderWay_countAgainstThePayment() then uses up 3.00 of it. Likewise C-1 must not be
    // refunded before refund() has tried it on the wrong devices.
    void initTestCase();
    void cleanupTestCase();
    void priceOutOfRange_isRefusedWithTheReason_data();
    void priceOutOfRange_isRefusedWithTheReason();
    void largestPrice_reachesTheRegistryUncut();
    void refund_data();
    void refund();
    void refundsUnderWay_countAgainstThePayment();
    void cardRefund_cancelsThePaymentsReceipt();
    void status_answersForTheDeviceAndTypeAsked_data();
    void status_answersForTheDeviceAndTypeAsked();
    void invalidHandEditedTerminal_endsWithTheFaultySetting();

private:
    // Returns the immediate answer to the start call. "success" here means only that the
    // transaction was accepted; how it ended comes from finalStatus().
    QJsonObject start(const QByteArray& device, const QByteArray& body)
    {
        return post(_app.port(), "/" + device + "/transaction_start", body);
    }
    QJsonObject finalStatus(const QByteArray& device, const QByteArray& body)
    {
        return waitForFinalStatus(_app.port(), "/" + device + "/transaction_status", body);
    }
    // Counts a line in the program's whole log, so only the difference between two calls says
    // something: an unchanged count means that no transaction was taken from the queue in between.
    int processedCount() { return int(_app.log().count("_queueProcessNext(): processing next transaction")); }

    // One instance for all tests: its log, history and registry values carry over from one test to
    // the next.
    RunningApp _app;
};

void RequestTruthTest::initTestCase()
{
    // A day back, so that the status and refund tests also show that a payment from an earlier day
    // is still found.
    const QDateTime yesterday = QDateTime::currentDateTime().addDays(-1);
    // C-1 (20.00 by card) and B-1 (5.00 in cash) are the payments to be refunded, 17 is for the
    // status queries, and R-9 is itself a refund, referring to receipt 4711, which no payment in
    // this list has.
    const QByteArray list =
        "{\"all\":[" +
        storedTransaction("t-card", "C-1", terminalT1, true, "payment", 2000, 812, "success", yesterday) + "," +
        storedTransaction("t-cash", "B-1", cashCG1, false, "payment", 500, 20270102101010, "success", yesterday) + "," +
        storedTransaction("t-17", "17", terminalT1, true, "payment", 1250, 700, "success", yesterday) + "," +
        storedTransaction("t-r9", "R-9", cashCG1, false, "refund", 300, 20270102101111, "success", yesterday, 4711) +
        "]}";
    // All files, preferences and environment settings are put in place before start(): the history
    // must be there when the program loads it, and a process gets its environment when it is
    // launched.
    QVERIFY(_app.writeDocument(QStringLiteral("transactions.json"), list));
    QVERIFY(_app.writeDocument(QStringLiteral("ec_terminals.json"), "{\"all\":[" + terminalT1 + "," + terminalT2 + "," +
                                                                        terminalT9 + "," + terminalT3 + "]}"));
    QVERIFY(_app.writeDocument(QStringLiteral("cg_devices.json"), "{\"all\":[" + cashCG1 + "]}"));
    // The tests compare whole messages, so the English texts have to be chosen; without a choice
    // the program answers in German.
    QVERIFY(_app.writePreferences(R"("cashguard_sim_mode": true, )" + QByteArray(RunningApp::englishTexts)));
    QVERIFY(_app.installEasyZvtStandin());
    // Card jobs have to last a while, because cardRefund_cancelsThePaymentsReceipt() makes several
    // calls that must arrive before the refund is finished.
    _app.setEnvironmentVariable(QStringLiteral("KX_STANDIN_WORK_MS"), QStringLiteral("700"));
    QVERIFY2(_app.start(), qPrintable(_app.lastError()));
}

void RequestTruthTest::cleanupTestCase()
{
    _app.stop();
}

void RequestTruthTest::priceOutOfRange_isRefusedWithTheReason_data()
{
    QTest::addColumn<QByteArray>("device");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("card payment, negative")
        << QByteArray("T1") << QByteArray(R"({"id":"N1","price":-100,"type":"payment"})");
    QTest::newRow("card payment, 0") << QByteArray("T1") << QByteArray(R"({"id":"N2","price":0,"type":"payment"})");
    // One more than the largest signed 32-bit number, 2147483647; cut to 32 bits it would turn
    // into -2147483648.
    QTest::newRow("card payment, 2^31") << QByteArray("T1")
                                        << QByteArray(R"({"id":"N3","price":2147483648,"type":"payment"})");
    // Cut to 32 bits this leaves 4294967396 - 4294967296 = 100, an ordinary 1.00. Only a check on
    // the full number can refuse it.
    QTest::newRow("card payment, 2^32 + 100")
        << QByteArray("T1") << QByteArray(R"({"id":"N4","price":4294967396,"type":"payment"})");
    QTest::newRow("cash payment, negative (a payout)")
        << QByteArray("CG1") << QByteArray(R"({"id":"N5","price":-30000,"type":"payment"})");
    // B-1 is a stored payment of 500 on this device, so the refusal has to come from the amount
    // and not from a missing payment.
    QTest::newRow("cash refund, negative")
        << QByteArray("CG1") << QByteArray(R"({"id":"B-1","price":-500,"type":"refund"})");
    // Cut to 32 bits this would be 100, well within the 2000 paid with C-1, and the refund would
    // pass.
    QTest::newRow("card refund, 2^32 + 100")
        << QByteArray("T1") << QByteArray(R"({"id":"C-1","price":4294967396,"type":"refund"})");
}

void RequestTruthTest::priceOutOfRange_isRefusedWithTheReason()
{
    QFETCH(QByteArray, device);
    QFETCH(QByteArray, body);
    // Taken before the request, as the baseline for the comparison after the wait.
    const int processed = processedCount();
    const QJsonObject answer = start(device, body);
    QCOMPARE(statusOf(answer), QStringLiteral("error"));
    QCOMPARE(messageOf(answer), QStringLiteral("The amount must be between 1 and 2147483647 cents."));
    // Nothing was queued: no transaction is made, and none is asked about.
    QTest::qWait(1600);
    // The wait before this gives a wrongly queued transaction time to be picked up; compared at
    // once, the count would be unchanged in either case.
    QCOMPARE(processedCount(), processed);
    const QByteArray id = QJsonDocument::fromJson(body).object().value(u"id").toString().toUtf8();
    const QByteArray type = QJsonDocument::fromJson(body).object().value(u"type").toString().toUtf8();
    // The N ids occur nowhere else, so asking for them must find nothing. B-1 and C-1 belong to
    // stored payments and are left out of this check.
    if (id != "B-1" && id != "C-1")
        QCOMPARE(messageOf(post(_app.port(), "/" + device + "/transaction_status",
                                R"({"id":")" + id + R"(","type":")" + type + R"("})")),
                 QStringLiteral("Transaction not found"));
}

void RequestTruthTest::largestPrice_reachesTheRegistryUncut()
{
    QCOMPARE(statusOf(start("T1", R"({"id":"M1","price":2147483647,"type":"payment","cashPoint":1})")),
             QStringLiteral("success"));
    // The registry is read only after the final status, when the job has written its values.
    const QJsonObject final = finalStatus("T1", R"({"id":"M1","type":"payment"})");
    QCOMPARE(statusOf(final), QStringLiteral("success"));
    // Read as a 64-bit integer, so a wrapped or shortened amount shows up as a different number; a
    // missing value would read as 0.
    QCOMPARE(_app.registryValue(QStringLiteral("SOFTWARE\\Gub\\Zvt"), QStringLiteral("Betrag")).toInteger(),
             qint64(2147483647));
}

void RequestTruthTest::refund_data()
{
    QTest::addColumn<QByteArray>("device");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    // 50000 cents against the 500 paid. The message names what is left, in whole units with two
    // decimals: 500 becomes 5.00.
    QTest::newRow("more than was paid") << QByteArray("CG1")
                                        << QByteArray(R"({"id":"B-1","price":50000,"type":"refund"})")
                                        << QStringLiteral(
                                               "The refund is more than what is left to refund of the payment (5.00).");
    QTest::newRow("card payment refunded in cash")
        << QByteArray("CG1") << QByteArray(R"({"id":"C-1","price":2000,"type":"refund"})")
        << QStringLiteral("The payment was not made on this device and can only be refunded where it was made.");
    // T2 is a valid card terminal and the amount is right; only the device differs from T1, where
    // C-1 was paid.
    QTest::newRow("card payment refunded on another terminal")
        << QByteArray("T2") << QByteArray(R"({"id":"C-1","price":2000,"type":"refund"})")
        << QStringLiteral("The payment was not made on this device and can only be refunded where it was made.");
    QTest::newRow("cash payment refunded by card")
        << QByteArray("T1") << QByteArray(R"({"id":"B-1","price":500,"type":"refund"})")
        << QStringLiteral("The payment was not made on this device and can only be refunded where it was made.");
    // Device and amount match the stored R-9, so the only thing wrong is that it is a refund.
    QTest::newRow("of a refund") << QByteArray("CG1") << QByteArray(R"({"id":"R-9","price":300,"type":"refund"})")
                                 << QStringLiteral("A refund can only refer to a payment, not to another refund.");
    // No stored transaction has the id Q-0.
    QTest::newRow("of nothing") << QByteArray("CG1") << QByteArray(R"({"id":"Q-0","price":300,"type":"refund"})")
                                << QStringLiteral("Source transaction for refund not found.");
}

void RequestTruthTest::refund()
{
    QFETCH(QByteArray, device);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    // As with the refused prices, the count before and after shows that a refused refund never
    // reaches the queue.
    const int processed = processedCount();
    const QJsonObject answer = start(device, body);
    QCOMPARE(statusOf(answer), QStringLiteral("error"));
    QCOMPARE(messageOf(answer), message);
    QTest::qWait(1600);
    QCOMPARE(processedCount(), processed);
}

// Refunds of one cash payment: one that waits or runs counts against it, one that failed gives its amount
// back. Simulated cash payments alternate between success and failure, the first one succeeding.
void RequestTruthTest::refundsUnderWay_countAgainstThePayment()
{
    // The two accepted refunds below each add one such line, so waiting for two more than now
    // means both are finished.
    const int finished = int(_app.log().count("_finalizePendingCashGuardTransaction()"));
    // Accepted: 500 - 300 leaves 200, and that amount is taken off as soon as the refund is
    // accepted, not when it ends.
    QCOMPARE(statusOf(start("CG1", R"({"id":"B-1","price":300,"type":"refund"})")), QStringLiteral("success"));
    // 250 would fit into the 500 paid but not into the 200 left beside the first refund.
    const QJsonObject tooMuch = start("CG1", R"({"id":"B-1","price":250,"type":"refund"})");
    QCOMPARE(statusOf(tooMuch), QStringLiteral("error"));
    QCOMPARE(messageOf(tooMuch),
             QStringLiteral("The refund is more than what is left to refund of the payment (2.00)."));
    // Exactly what is left is still allowed; with this one accepted, nothing remains until one of
    // the two fails.
    QCOMPARE(statusOf(start("CG1", R"({"id":"B-1","price":200,"type":"refund"})")), QStringLiteral("success"));
    QTRY_VERIFY_WITH_TIMEOUT(_app.log().count("_finalizePendingCashGuardTransaction()") >= finished + 2, 20000);
    QVERIFY(_app.log().contains("_finalizePendingCashGuardTransaction(): success=true"));
    // The second refund failed: 2.00 are left, and no more.
    const QJsonObject rest = start("CG1", R"({"id":"B-1","price":201,"type":"refund"})");
    // The first refund succeeded and keeps its 300, the failed one returns its 200, so 500 - 300 =
    // 200 are left. 201 is one cent too much, which checks the limit exactly.
    QCOMPARE(messageOf(rest), QStringLiteral("The refund is more than what is left to refund of the payment (2.00)."));
    // The payment's own result is still its own.
    const QJsonObject payment = post(_app.port(), "/CG1/transaction_status", R"({"id":"B-1","type":"payment"})");
    // Refunds carry the id of their payment, so B-1 now names several transactions and the type
    // tells them apart. The receipt number does not fit into 32 bits, hence toInteger() and
    // qint64.
    QCOMPARE(payment.value(u"transactionId").toInteger(), qint64(20270102101010));
}

void RequestTruthTest::cardRefund_cancelsThePaymentsReceipt()
{
    // The whole 2000 are claimed from here on. The next three calls rely on this refund still
    // waiting or running.
    QCOMPARE(statusOf(start("T1", R"({"id":"C-1","price":2000,"type":"refund","cashPoint":1})")),
             QStringLiteral("success"));
    // While it is queued or runs, the refund is pending and the payment keeps its result.
    QCOMPARE(statusOf(post(_app.port(), "/T1/transaction_status", R"({"id":"C-1","type":"refund"})")),
             QStringLiteral("pending"));
    QCOMPARE(post(_app.port(), "/T1/transaction_status", R"({"id":"C-1","type":"payment"})")
                 .value(u"transactionId")
                 .toInteger(),
             qint64(812));
    // The same refund from another cash point. The first has not ended yet but already counts in
    // full, so nothing is left for this one.
    QCOMPARE(statusOf(start("T1", R"({"id":"C-1","price":2000,"type":"refund","cashPoint":2})")),
             QStringLiteral("error"));
    QCOMPARE(statusOf(finalStatus("T1", R"({"id":"C-1","type":"refund"})")), QStringLiteral("success"));
    QCOMPARE(_app.registryValue(QStringLiteral("SOFTWARE\\Gub\\Zvt"), QStringLiteral("Funktion")).toInteger(),
             qint64(3));
    // The receipt to cancel comes from the stored payment's final response (812); the POS sends
    // only the id C-1.
    QCOMPARE(_app.registryValue(QStringLiteral("SOFTWARE\\Gub\\Zvt"), QStringLiteral("StornoBelegNr")).toInteger(),
             qint64(812));
    QCOMPARE(_app.registryValue(QStringLiteral("SOFTWARE\\Gub\\Zvt"), QStringLiteral("StornoBetrag")).toInteger(),
             qint64(2000));
    // After the success the amount stays used: 2000 - 2000 gives the 0.00 in the message.
    const QJsonObject again = start("T1", R"({"id":"C-1","price":2000,"type":"refund","cashPoint":1})");
    QCOMPARE(messageOf(again), QStringLiteral("The refund is more than what is left to refund of the payment (0.00)."));
}

void RequestTruthTest::status_answersForTheDeviceAndTypeAsked_data()
{
    QTest::addColumn<QByteArray>("device");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("status");
    QTest::addColumn<qint64>("receipt");
    QTest::newRow("yesterday's order on its terminal")
        << QByteArray("T1") << QByteArray(R"({"id":"17","type":"payment"})") << QStringLiteral("success")
        << qint64(700);
    // An order number alone does not identify a transaction: 17 was paid on T1, so T9 must not be
    // given that result. The receipt 0 stands for no receipt in the answer.
    QTest::newRow("yesterday's order on another terminal")
        << QByteArray("T9") << QByteArray(R"({"id":"17","type":"payment"})") << QStringLiteral("error") << qint64(0);
    QTest::newRow("yesterday's order on a cash device")
        << QByteArray("CG1") << QByteArray(R"({"id":"17","type":"payment"})") << QStringLiteral("error") << qint64(0);
    // Id and device match the stored payment, but not the type; the payment's success must not
    // pass for a refund's.
    QTest::newRow("a refund that never was")
        << QByteArray("T1") << QByteArray(R"({"id":"17","type":"refund"})") << QStringLiteral("error") << qint64(0);
}

void RequestTruthTest::status_answersForTheDeviceAndTypeAsked()
{
    QFETCH(QByteArray, device);
    QFETCH(QByteArray, body);
    QFETCH(QString, status);
    QFETCH(qint64, receipt);
    const QJsonObject answer = post(_app.port(), "/" + device + "/transaction_status", body);
    QCOMPARE(statusOf(answer), status);
    // toInteger() gives 0 when the field is absent, so the error rows accept an answer with or
    // without it.
    QCOMPARE(answer.value(u"transactionId").toInteger(), receipt);
    if (status == u"error")
        QCOMPARE(messageOf(answer), QStringLiteral("Transaction not found"));
}

void RequestTruthTest::invalidHandEditedTerminal_endsWithTheFaultySetting()
{
    // The start is accepted although the terminal has no address; the faulty setting is reported
    // only through the final status.
    QCOMPARE(statusOf(start("T3", R"({"id":"H1","price":100,"type":"payment","cashPoint":3})")),
             QStringLiteral("success"));
    const QJsonObject final = finalStatus("T3", R"({"id":"H1","type":"payment"})");
    QCOMPARE(statusOf(final), QStringLiteral("error"));
    QCOMPARE(messageOf(final), QStringLiteral("The payment terminal's setting \"IP-Adresse\" is not valid; please "
                                              "correct it on the Payment-Terminals page."));
    // Stored like any result: the next start of the program answers the same.
    _app.stop();
    // Restarting the shared program is harmless here because this is the last test;
    // cleanupTestCase() stops the new process.
    QVERIFY2(_app.start(), qPrintable(_app.lastError()));
    // A single call instead of polling: the first answer after the restart must already be the
    // stored result.
    QCOMPARE(messageOf(post(_app.port(), "/T3/transaction_status", R"({"id":"H1","type":"payment"})")),
             messageOf(final));
}

// Runs without a GUI in the test process itself; the program under test is a process of its own.
// The .moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(RequestTruthTest)
#include "RequestTruthTest.moc"
