#include "AppProcess.h"

// The application is killed while easyZVT works on a card job. Started again, it must neither cancel
// that job nor lose its result: easyZVT's outcome becomes the transaction's, and the queue moves on.
class CardRestartTest : public QObject
{
    Q_OBJECT
private slots:
    void restartWhileEasyZvtRuns_takesItsResultAndMovesOn();

private:
    static bool waitForRegistry(const AppHome& home, const QString& name, const QJsonValue& wanted, int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (registryValue(home, QStringLiteral("SOFTWARE\\Gub\\Zvt"), name) != wanted && timer.elapsed() < timeoutMs)
            QTest::qWait(50);
        return registryValue(home, QStringLiteral("SOFTWARE\\Gub\\Zvt"), name) == wanted;
    }
};

void CardRestartTest::restartWhileEasyZvtRuns_takesItsResultAndMovesOn()
{
    AppHome home;
    QVERIFY(installEasyZvtStandin(home));
    const quint16 port = freePort();
    QDir().mkpath(home.path("config/kx_storeapp"));
    writeFile(home.path("config/kx_storeapp/preferences.json"), "{\"http_port\": " + QByteArray::number(port) + "}");
    writeFile(home.path("Documents/ec_terminals.json"),
              R"({"all":[{"terminalId":"T1","name":"Counter","ip":"192.0.2.10","kasseDruck":true}]})");

    // The stand-in inherits the environment of the application that launches it.
    QProcessEnvironment first = home.environment();
    first.insert(QStringLiteral("KX_STANDIN_RECEIPT_NUMBER"), QStringLiteral("4711"));
    first.insert(QStringLiteral("KX_STANDIN_WORK_MS"), QStringLiteral("6000"));
    QProcess crashing;
    QVERIFY(startServing(crashing, first, port));
    QCOMPARE(post(port, "/T1/transaction_start", R"({"id":"P1","price":1250,"type":"payment","cashPoint":1})")
                 .value(QStringLiteral("status")).toString(),
             QStringLiteral("success"));
    QVERIFY2(waitForRegistry(home, QStringLiteral("Aktiv"), 1, 10000), "easyZVT never became active");
    crashing.kill();
    QVERIFY(crashing.waitForFinished());
    QVERIFY2(registryValue(home, QStringLiteral("SOFTWARE\\Gub\\Zvt"), QStringLiteral("Aktiv")) == QJsonValue(1),
             "easyZVT finished before the application was started again");

    QProcessEnvironment second = home.environment();
    second.insert(QStringLiteral("KX_STANDIN_RECEIPT_NUMBER"), QStringLiteral("4712"));
    second.insert(QStringLiteral("KX_STANDIN_WORK_MS"), QStringLiteral("800"));
    QProcess app;
    QByteArray log;
    QVERIFY(startServing(app, second, port, &log));
    const QJsonObject meanwhile = post(port, "/T1/transaction_status", R"({"id":"P1","type":"payment"})");
    QCOMPARE(meanwhile.value(QStringLiteral("status")).toString(), QStringLiteral("pending"));
    // Queued behind the job that easyZVT is still busy with.
    QCOMPARE(post(port, "/T1/transaction_start", R"({"id":"P2","price":300,"type":"payment","cashPoint":1})")
                 .value(QStringLiteral("status")).toString(),
             QStringLiteral("success"));

    const QJsonObject takenOver = waitForFinalStatus(port, "/T1/transaction_status", R"({"id":"P1","type":"payment"})");
    QCOMPARE(takenOver.value(QStringLiteral("status")).toString(), QStringLiteral("success"));
    QCOMPARE(takenOver.value(QStringLiteral("transactionId")).toInt(), 4711);
    QCOMPARE(takenOver.value(QStringLiteral("kasseDruck")).toBool(), true);
    QVERIFY(takenOver.value(QStringLiteral("drucktext")).toString().contains(QLatin1String("4711")));

    const QJsonObject next = waitForFinalStatus(port, "/T1/transaction_status", R"({"id":"P2","type":"payment"})");
    QCOMPARE(next.value(QStringLiteral("status")).toString(), QStringLiteral("success"));
    QCOMPARE(next.value(QStringLiteral("transactionId")).toInt(), 4712);
    // The first job was taken over, not cancelled.
    log += app.readAllStandardError();
    QVERIFY(!log.contains("we have a pending transaction. Cancelling it."));
    app.kill();
    app.waitForFinished();
}

QTEST_GUILESS_MAIN(CardRestartTest)
#include "CardRestartTest.moc"
