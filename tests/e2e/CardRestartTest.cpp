#include "support/HttpWire.h"
#include "support/RunningApp.h"

#include <QElapsedTimer>
#include <QTest>

// The application is killed while easyZVT works on a card job. Started again, it must neither cancel
// that job nor lose its result: easyZVT's outcome becomes the transaction's, and the queue moves on.
class CardRestartTest : public QObject
{
    Q_OBJECT
private slots:
    void restartWhileEasyZvtRuns_takesItsResultAndMovesOn();

private:
    // Polls every 50 ms until the value equals the wanted one or the time is up. The final read
    // decides the result, so a value that arrives just as the time runs out still counts.
    static bool waitForRegistry(const RunningApp& app, const QString& name, const QJsonValue& wanted, int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (app.registryValue(QStringLiteral("SOFTWARE\\Gub\\Zvt"), name) != wanted && timer.elapsed() < timeoutMs)
            QTest::qWait(50);
        return app.registryValue(QStringLiteral("SOFTWARE\\Gub\\Zvt"), name) == wanted;
    }
};

void CardRestartTest::restartWhileEasyZvtRuns_takesItsResultAndMovesOn()
{
    RunningApp app;
    QVERIFY2(app.installEasyZvtStandin(), qPrintable(app.lastError()));
    const quint16 port = app.port();
    QVERIFY(app.writePreferences());
    QVERIFY(app.writeDocument(QStringLiteral("ec_terminals.json"),
                              R"({"all":[{"terminalId":"T1","name":"Counter","ip":"192.0.2.10","kasseDruck":true}]})"));

    // The stand-in inherits the environment of the application that launches it.
    app.setEnvironmentVariable(QStringLiteral("KX_STANDIN_RECEIPT_NUMBER"), QStringLiteral("4711"));
    // Six seconds of work leave room to see "Aktiv" at 1, kill the application and start it again
    // before the job ends.
    app.setEnvironmentVariable(QStringLiteral("KX_STANDIN_WORK_MS"), QStringLiteral("6000"));
    QVERIFY2(app.start(), qPrintable(app.lastError()));
    QCOMPARE(post(port, "/T1/transaction_start", R"({"id":"P1","price":1250,"type":"payment","cashPoint":1})")
                 .value(QStringLiteral("status"))
                 .toString(),
             QStringLiteral("success"));
    QVERIFY2(waitForRegistry(app, QStringLiteral("Aktiv"), 1, 10000), "easyZVT never became active");
    // kill() gives the application no chance to run shutdown code, so what it knows of P1 after
    // the restart must have been stored before.
    app.process().kill();
    QVERIFY(app.process().waitForFinished());
    QVERIFY2(app.registryValue(QStringLiteral("SOFTWARE\\Gub\\Zvt"), QStringLiteral("Aktiv")) == QJsonValue(1),
             "easyZVT finished before the application was started again");

    app.setEnvironmentVariable(QStringLiteral("KX_STANDIN_RECEIPT_NUMBER"), QStringLiteral("4712"));
    app.setEnvironmentVariable(QStringLiteral("KX_STANDIN_WORK_MS"), QStringLiteral("800"));
    QVERIFY2(app.start(), qPrintable(app.lastError()));
    const QJsonObject meanwhile = post(port, "/T1/transaction_status", R"({"id":"P1","type":"payment"})");
    QCOMPARE(meanwhile.value(QStringLiteral("status")).toString(), QStringLiteral("pending"));
    // Queued behind the job that easyZVT is still busy with.
    QCOMPARE(post(port, "/T1/transaction_start", R"({"id":"P2","price":300,"type":"payment","cashPoint":1})")
                 .value(QStringLiteral("status"))
                 .toString(),
             QStringLiteral("success"));

    const QJsonObject takenOver = waitForFinalStatus(port, "/T1/transaction_status", R"({"id":"P1","type":"payment"})");
    QCOMPARE(takenOver.value(QStringLiteral("status")).toString(), QStringLiteral("success"));
    // 4711 belongs to the launch before the kill. Had P1 been run again after the restart, it
    // would carry 4712.
    QCOMPARE(takenOver.value(QStringLiteral("transactionId")).toInt(), 4711);
    QCOMPARE(takenOver.value(QStringLiteral("kasseDruck")).toBool(), true);
    QVERIFY(takenOver.value(QStringLiteral("drucktext")).toString().contains(QLatin1String("4711")));

    const QJsonObject next = waitForFinalStatus(port, "/T1/transaction_status", R"({"id":"P2","type":"payment"})");
    QCOMPARE(next.value(QStringLiteral("status")).toString(), QStringLiteral("success"));
    QCOMPARE(next.value(QStringLiteral("transactionId")).toInt(), 4712);
    // The first job was taken over, not cancelled.
    QVERIFY(!app.log().contains("we have a pending transaction. Cancelling it."));
}

QTEST_GUILESS_MAIN(CardRestartTest)
#include "CardRestartTest.moc"
