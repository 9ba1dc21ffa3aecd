#include "support/CashGuardStandin.h"
#include "support/HttpWire.h"
#include "support/RunningApp.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

namespace {
// The endpoints of the requests, e.g. "/balanceDueCG".
QStringList endpoints(const QJsonArray& requests)
{
    // Cutting off the common prefix leaves names that can be compared and searched directly. The
    // order of the requests is kept, which the sequence check relies on.
    QStringList list;
    for (const QJsonValue& request : requests)
        list << request[QStringLiteral("path")].toString().remove(QStringLiteral("/CashGuardWebAPI"));
    return list;
}

// Picks out the requests that move money, in the order they were sent. An empty list means that
// the server was never asked to collect or pay out.
QStringList balanceDueBodies(const QJsonArray& requests)
{
    QStringList bodies;
    for (const QJsonValue& request : requests)
        if (request[QStringLiteral("path")].toString().endsWith(QLatin1String("/balanceDueCG")))
            bodies << request[QStringLiteral("body")].toString();
    return bodies;
}

// A cash result's receipt number is the finishing time, yyyyMMddHHmmss read as one number.
bool isFinishingTime(qint64 number)
{
    // For example, 31 January 2024 at 23:59:59 becomes 20240131235959. That exceeds 32 bits, hence
    // qint64. A receipt of 0 does not match the format and is rejected as invalid.
    const QDateTime at = QDateTime::fromString(QString::number(number), QStringLiteral("yyyyMMddHHmmss"));
    // Two minutes either way allow for the time between the end of the payment and this check.
    return at.isValid() && qAbs(at.secsTo(QDateTime::currentDateTime())) < 120;
}

// Builds the whole answer as text, so a comparison also covers the order of the fields and the
// absence of extra ones. The receipt is passed in because it depends on the clock. The message is
// inserted unescaped and must not contain quotes.
QByteArray finalAnswer(const QByteArray& id, const QByteArray& status, qint64 receipt, const QByteArray& message)
{
    return R"({"id":")" + id + R"(","status":")" + status + R"(","transactionId":)" + QByteArray::number(receipt) +
           R"(,"message":")" + message +
           R"(","kasseDruck":false,"canPrint":false,"drucktext":"","drucktext2":"","haendlerbeleg":""})";
}
} // namespace

// Cash payments against the CashGuard server stand-in, as the POS sees them and as the server sees them.
class CashGuardPaymentTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void paymentThenRefund();
    void failure_data();
    void failure();

private:
    // Gives back the raw answer rather than a parsed object, so that the tests can compare its
    // body byte for byte.
    HttpAnswer start(const QByteArray& body)
    {
        return exchange(_app.port(), postRequest("/CG1/transaction_start", body));
    }
    HttpAnswer status(const QByteArray& body)
    {
        return exchange(_app.port(), postRequest("/CG1/transaction_status", body));
    }

    CashGuardStandin _standin;
    RunningApp _app;
};

void CashGuardPaymentTest::initTestCase()
{
    QVERIFY2(_standin.port != 0, "the CashGuard stand-in did not start");
    // The configuration is JSON kept inside a JSON string of the preferences. In this raw literal
    // the backslashes stay in the text and escape the inner quotes. The port is known only at run
    // time, so it is inserted here.
    const QByteArray config = R"({\"server\":\"127.0.0.1\",\"port\":)" + QByteArray::number(_standin.port) +
                              R"(,\"path\":\"/CashGuardWebAPI\",\"username\":\"user\"})";
    QVERIFY(_app.writePreferences("\"cashguard_config\": \"" + config + "\", " + RunningApp::englishTexts));
    QVERIFY(
        _app.writeDocument(QStringLiteral("cg_devices.json"), R"({"all":[{"id":"CG1","name":"Kasse","cId":"C1"}]})"));
    // The preferences and the device list are written before the start, so that the application
    // finds the server's address and CG1 when it comes up.
    QVERIFY2(_app.start(), qPrintable(_app.lastError()));
}

void CashGuardPaymentTest::cleanupTestCase()
{
    _app.stop();
}

void CashGuardPaymentTest::paymentThenRefund()
{
    _standin.clearRequests();
    QCOMPARE(start(R"({"id":"K1","price":500,"type":"payment","cashPoint":1})").body,
             QByteArray(R"({"id":"K1","status":"success","message":""})"));
    // A pending answer has canPrint true and receipt 0; the final one has canPrint false and a
    // real number.
    QCOMPARE(status(R"({"id":"K1","type":"payment"})").body,
             QByteArray(R"({"id":"K1","status":"pending","transactionId":0,"message":"","kasseDruck":false,)"
                        R"("canPrint":true,"drucktext":"","drucktext2":"","haendlerbeleg":""})"));
    // The number is read with toInteger(), because toInt() could not hold its 14 digits.
    const qint64 paid = waitForFinalStatus(_app.port(), "/CG1/transaction_status", R"({"id":"K1","type":"payment"})")
                            .value(QStringLiteral("transactionId"))
                            .toInteger();
    QVERIFY2(isFinishingTime(paid), qPrintable(QString::number(paid)));
    // Asking again after the end must give the same result with the same receipt, not a new time.
    QCOMPARE(status(R"({"id":"K1","type":"payment"})").body, finalAnswer("K1", "success", paid, ""));

    // The refund uses the payment's id K1. The type in the status request tells the two
    // transactions apart.
    QCOMPARE(start(R"({"id":"K1","price":500,"type":"refund","cashPoint":1})").body,
             QByteArray(R"({"id":"K1","status":"success","message":""})"));
    const qint64 refunded = waitForFinalStatus(_app.port(), "/CG1/transaction_status", R"({"id":"K1","type":"refund"})")
                                .value(QStringLiteral("transactionId"))
                                .toInteger();
    QVERIFY2(isFinishingTime(refunded), qPrintable(QString::number(refunded)));
    QCOMPARE(status(R"({"id":"K1","type":"refund"})").body, finalAnswer("K1", "success", refunded, ""));

    // The server was asked to collect 500 and then to pay 500 out, each under its own transaction.
    const QJsonArray requests = _standin.requests();
    const QStringList bodies = balanceDueBodies(requests);
    QCOMPARE(bodies.size(), 2);
    // The anchors make the pattern cover the whole body. Group 1 is the transaction id, group 2
    // the amount with its sign: 500 is collected, -500 is paid out.
    static const QRegularExpression balanceDue(
        QStringLiteral("^\\{\"cID\":\"C1\",\"tID\":\"([^\"]+)\",\"amount\":(-?\\d+)\\}$"));
    const QRegularExpressionMatch payment = balanceDue.match(bodies.at(0));
    const QRegularExpressionMatch refund = balanceDue.match(bodies.at(1));
    QVERIFY2(payment.hasMatch(), qPrintable(bodies.at(0)));
    QVERIFY2(refund.hasMatch(), qPrintable(bodies.at(1)));
    QCOMPARE(payment.captured(2), QStringLiteral("500"));
    QCOMPARE(refund.captured(2), QStringLiteral("-500"));
    QVERIFY(payment.captured(1) != refund.captured(1));
    // Availability first, then the balance due, then the device status until the payment has ended. The
    // window's dashboard asks for the devices' states of its own, so such a call may come in between.
    const QStringList called = endpoints(requests);
    const qsizetype due = called.indexOf(QStringLiteral("/balanceDueCG"));
    // Position 0 would mean that money was requested with no availability check before it, and -1
    // that it was not requested at all.
    QVERIFY2(due > 0, qPrintable(called.join(u' ')));
    QStringList beforeDue = called.mid(0, due);
    // The dashboard's status calls may fall between the two steps. Without them, the last call
    // before the balance due has to be the availability check.
    beforeDue.removeAll(QStringLiteral("/askStatusCG"));
    QVERIFY2(!beforeDue.isEmpty() && beforeDue.last() == QStringLiteral("/isAvailableCG"),
             qPrintable(called.join(u' ')));
    QVERIFY2(called.mid(due + 1).contains(QStringLiteral("/askStatusCG")), qPrintable(called.join(u' ')));
    // With no password saved, the recycler's factory password is used.
    QCOMPARE(requests.at(0)[QStringLiteral("headers")][QStringLiteral("Authorization")].toString(),
             QStringLiteral("Basic ") + QString::fromLatin1(QByteArray("user:9071").toBase64()));
}

void CashGuardPaymentTest::failure_data()
{
    // Each row has its own id, because the application keeps running and still knows the
    // transactions of earlier rows. The last column separates failures found before the server is
    // asked for money from those after it.
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("balanceDueSent");
    // A refused login is one of the "other" availabilities, with the general text.
    const QByteArray loginRefused = "CashGuard device is not available for unknown reason.";

    QTest::newRow("device logged out") << QByteArray("F1") << QByteArray(R"({"devices":{"C1":"loggedOut"}})")
                                       << QByteArray("CashGuard device is unavailable or busy.") << false;
    QTest::newRow("server refuses connections") << QByteArray("F2") << QByteArray(R"({"fault":"refuse"})")
                                                << QByteArray("CashGuard Server is offline.") << false;
    QTest::newRow("server never accepts") << QByteArray("F3") << QByteArray(R"({"fault":"blackhole"})")
                                          << QByteArray("CashGuard Server is offline.") << false;
    QTest::newRow("server refuses the password")
        << QByteArray("F4") << QByteArray(R"({"fault":"unauthorized"})") << loginRefused << false;
    QTest::newRow("server has another password")
        << QByteArray("F7") << QByteArray(R"({"password":"changed-on-site"})") << loginRefused << false;
    // The HTTP request itself succeeds with status 200; the refusal is in the body. The balance
    // due request has therefore been sent, although no payment began.
    QTest::newRow("balance due refused") << QByteArray("F5")
                                         << QByteArray(R"({"answers":{"/balanceDueCG":{"status":200,"body":"4"}}})")
                                         << QByteArray("Payment process could not be started.") << true;
    QTest::newRow("payment fails on the device") << QByteArray("F6") << QByteArray(R"({"paymentOutcome":"fail"})")
                                                 << QByteArray("CashGuard processing error: paymentFail") << true;
    // Status answers that break off say nothing of the money: the robustness test's CashGuard faults show that
    // the payment goes on through them, and ends as of unknown outcome only after a long silence.
}

void CashGuardPaymentTest::failure()
{
    QFETCH(QByteArray, id);
    QFETCH(QByteArray, control);
    QFETCH(QByteArray, message);
    QFETCH(bool, balanceDueSent);

    QVERIFY(_standin.control(
        R"({"fault":"none","faultEndpoint":"","answers":{},"paymentOutcome":"success","password":"9071",)"
        R"("devices":{"C1":"ready"}})"));
    QVERIFY(_standin.control(control));
    _standin.clearRequests();

    QCOMPARE(start(R"({"id":")" + id + R"(","price":700,"type":"payment"})").body,
             QByteArray(R"({"id":")" + id + R"(","status":"success","message":""})"));
    const QByteArray query = R"({"id":")" + id + R"(","type":"payment"})";
    const qint64 receipt = waitForFinalStatus(_app.port(), "/CG1/transaction_status", query)
                               .value(QStringLiteral("transactionId"))
                               .toInteger();
    // A failed payment also gets its finishing time as the receipt number, so a number other than
    // 0 does not mean that cash was taken.
    QVERIFY2(isFinishingTime(receipt), qPrintable(QString::number(receipt)));
    QCOMPARE(status(query).body, finalAnswer(id, "error", receipt, message));
    // Exactly one request where the server was reached, so a refused or failed payment is not
    // tried again by itself.
    QCOMPARE(balanceDueBodies(_standin.requests()).size(), balanceDueSent ? 1 : 0);
    // Nothing was paid, so there is nothing to pay back.
    QCOMPARE(
        start(R"({"id":")" + id + R"(","price":700,"type":"refund"})").body,
        QByteArray(R"({"id":")" + id + R"(","status":"error","message":"Source transaction for refund not found."})"));
}

QTEST_GUILESS_MAIN(CashGuardPaymentTest)
#include "CashGuardPaymentTest.moc"
