/*
 * Runs the application with simulated cash payments, so no CashGuard server is needed, and checks
 * the answers the POS receives. One test sends two payments and expects the first to succeed and
 * the second to fail. The other puts an unfinished payment into the stored transactions before the
 * start and expects it to end as cancelled, in the language of the window. Each test function call
 * creates its own RunningApp, and its files must be written before start.
 */
#include "support/HttpWire.h"
#include "support/RunningApp.h"

#include <QTest>

// Cash payments in simulation mode from the POS's side, and what a restart does to one left pending.
class CashPaymentTest : public QObject
{
    Q_OBJECT
private slots:
    void simulationAlternatesSuccessAndFailure();
    void restartWithAPendingCashPayment_cancelsIt_data();
    void restartWithAPendingCashPayment_cancelsIt();

private:
    // The application with cash payments in simulation mode and one cash device, CG1; English unless
    // another language is given.
    [[nodiscard]] static bool prepare(RunningApp& app, const QByteArray& language = RunningApp::englishTexts)
    {
        // The comma is added only when a language follows, which keeps the preferences valid JSON.
        // An empty language leaves the setting out altogether, which is how the German row gets
        // the default.
        return app.writePreferences(R"("cashguard_sim_mode": true)" + (language.isEmpty() ? "" : ", " + language)) &&
               app.writeDocument(QStringLiteral("cg_devices.json"),
                                 R"({"all":[{"id":"CG1","name":"Kasse","cId":"C1"}]})");
    }
};

void CashPaymentTest::simulationAlternatesSuccessAndFailure()
{
    RunningApp app;
    QVERIFY(prepare(app));
    QVERIFY2(app.start(), qPrintable(app.lastError()));
    const QByteArray status = "/CG1/transaction_status";
    // Only this first call uses postWhenUp. Once it has been answered, the server is known to be
    // listening and plain post is enough.
    QCOMPARE(postWhenUp(app.port(), "/CG1/transaction_start", R"({"id":"C1","price":500,"type":"payment"})")
                 .value(QStringLiteral("status"))
                 .toString(),
             QStringLiteral("success"));
    // Sent without waiting for C1. The outcomes depend on the order of the payments, so C1 must
    // stay first to be the one that succeeds.
    QCOMPARE(post(app.port(), "/CG1/transaction_start", R"({"id":"C2","price":700,"type":"payment"})")
                 .value(QStringLiteral("status"))
                 .toString(),
             QStringLiteral("success"));
    // A reprint is nothing a cash device can do.
    QCOMPARE(post(app.port(), "/CG1/transaction_start", R"({"id":"C3","cashPoint":1,"type":"reprint"})")
                 .value(QStringLiteral("message"))
                 .toString(),
             QStringLiteral("Transactions of type TransactionType.reprint are not supported"));

    const QJsonObject first = waitForFinalStatus(app.port(), status, R"({"id":"C1","type":"payment"})");
    QCOMPARE(first.value(QStringLiteral("status")).toString(), QStringLiteral("success"));
    // A time such as 20250314090507 has 14 digits. That is too large for a 32-bit int, hence
    // toInteger, which returns 64 bits.
    QCOMPARE(QString::number(first.value(QStringLiteral("transactionId")).toInteger()).size(), 14);
    QCOMPARE(first.value(QStringLiteral("canPrint")).toBool(), false);
    const QJsonObject second = waitForFinalStatus(app.port(), status, R"({"id":"C2","type":"payment"})");
    QCOMPARE(second.value(QStringLiteral("status")).toString(), QStringLiteral("error"));
    QCOMPARE(second.value(QStringLiteral("message")).toString(),
             QStringLiteral("CashGuard processing error (simulation mode)."));
}

void CashPaymentTest::restartWithAPendingCashPayment_cancelsIt_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QString>("message");
    QTest::newRow("English window") << QByteArray(RunningApp::englishTexts) << QStringLiteral("Canceled by MORVA App");
    // The window is there before the stored list is read, so the cancel is in its language.
    QTest::newRow("German, as on a first start") << QByteArray() << QStringLiteral("Abgebrochen durch MORVA App");
}

void CashPaymentTest::restartWithAPendingCashPayment_cancelsIt()
{
    QFETCH(QByteArray, language);
    QFETCH(QString, message);
    // A new application for each row, because both rows store the same payment C9 and must not see
    // each other's result.
    RunningApp app;
    QVERIFY(prepare(app, language));
    // What a crash in the middle of a cash payment leaves behind.
    QVERIFY(app.writeDocument(
        QStringLiteral("transactions.json"),
        R"({"all":[{"transactionId":"t-1","timeCreated":"2025-03-14T09:05:07.250",)"
        R"("startRequest":{"id":"C9","terminalId":"CG1","price":500,"type":"payment","cashPoint":0,"transactionId":0},)"
        R"("terminal":null,"cashGuardDevice":{"id":"CG1","name":"Kasse","cId":"C1"}}]})"));
    // No start call is made in this test, so whatever the application knows about C9 comes from
    // the stored document.
    QVERIFY2(app.start(), qPrintable(app.lastError()));
    const QJsonObject answer =
        waitForFinalStatus(app.port(), "/CG1/transaction_status", R"({"id":"C9","type":"payment"})");
    QCOMPARE(answer.value(QStringLiteral("status")).toString(), QStringLiteral("error"));
    // A cancelled payment has -1 here, which differs from the 0 in the stored request and from the
    // 14-digit number of a successful payment.
    QCOMPARE(answer.value(QStringLiteral("transactionId")).toInt(), -1);
    QCOMPARE(answer.value(QStringLiteral("message")).toString(), message);
}

QTEST_GUILESS_MAIN(CashPaymentTest)
#include "CashPaymentTest.moc"
