#include "AppProcess.h"

#include <QElapsedTimer>


// A card payment and its refund from the POS's side, with the easyZVT stand-in installed as easyZVT.
class CardPaymentTest : public QObject
{
    Q_OBJECT
private slots:
    void paymentThenRefund_throughTheStandin();

};

void CardPaymentTest::paymentThenRefund_throughTheStandin()
{
    AppHome home;
    QProcess install;
    install.setProcessEnvironment(home.environment());
    install.start(QStringLiteral(KX_EASYZVT_STANDIN_BINARY), {QStringLiteral("--install")});
    QVERIFY(install.waitForFinished(10000));
    QCOMPARE(install.exitCode(), 0);

    const quint16 port = freePort();
    QDir().mkpath(home.path("config/kx_storeapp"));
    writeFile(home.path("config/kx_storeapp/preferences.json"), "{\"http_port\": " + QByteArray::number(port) + "}");
    writeFile(home.path("Documents/ec_terminals.json"),
              R"({"all":[{"terminalId":"T1","name":"Counter","ip":"192.0.2.10","kasseDruck":true}]})");

    QProcessEnvironment env = home.environment();
    env.insert(QStringLiteral("KX_STANDIN_RECEIPT_NUMBER"), QStringLiteral("812"));
    env.insert(QStringLiteral("KX_STANDIN_WORK_MS"), QStringLiteral("1200"));
    QProcess app;
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(QStringLiteral(KX_STOREAPP_BINARY));
    QVERIFY(app.waitForStarted());
    const QJsonObject started =
        postWhenUp(port, "/T1/transaction_start", R"({"id":"P1","price":1250,"type":"payment","cashPoint":1})");
    QCOMPARE(started.value(QStringLiteral("status")).toString(), QStringLiteral("success"));
    QCOMPARE(post(port, "/T1/transaction_status", R"({"id":"P1","type":"payment"})").value(QStringLiteral("status")).toString(),
             QStringLiteral("pending"));

    const QJsonObject paid = waitForFinalStatus(port, "/T1/transaction_status", R"({"id":"P1","type":"payment"})");
    QCOMPARE(paid.value(QStringLiteral("status")).toString(), QStringLiteral("success"));
    QCOMPARE(paid.value(QStringLiteral("transactionId")).toInt(), 812);
    QCOMPARE(paid.value(QStringLiteral("id")).toString(), QStringLiteral("P1"));
    QCOMPARE(paid.value(QStringLiteral("kasseDruck")).toBool(), true);
    QVERIFY(!paid.value(QStringLiteral("drucktext")).toString().isEmpty());

    const QJsonObject refundStarted =
        post(port, "/T1/transaction_start", R"({"id":"P1","price":1250,"type":"refund","cashPoint":1})");
    QCOMPARE(refundStarted.value(QStringLiteral("status")).toString(), QStringLiteral("success"));
    const QJsonObject refunded = waitForFinalStatus(port, "/T1/transaction_status", R"({"id":"P1","type":"refund"})");
    QCOMPARE(refunded.value(QStringLiteral("status")).toString(), QStringLiteral("success"));
    // easyZVT was told to cancel receipt 812.
    const QJsonObject registry =
        QJsonDocument::fromJson(readAllFrom(home.path("data/kx_registry/registry.json"))).object();
    QJsonObject key;
    const QJsonObject hive = registry.value(QStringLiteral("HKEY_CURRENT_USER")).toObject();
    for (auto it = hive.begin(); it != hive.end(); ++it)
        if (it.key().compare(QStringLiteral("SOFTWARE\\Gub\\Zvt"), Qt::CaseInsensitive) == 0)
            key = it.value().toObject();
    QCOMPARE(key.value(QStringLiteral("StornoBelegNr")).toObject().value(QStringLiteral("data")).toInt(), 812);
    QCOMPARE(key.value(QStringLiteral("Funktion")).toObject().value(QStringLiteral("data")).toInt(), 3);

    // A refund of a payment that never succeeded is refused at once.
    const QJsonObject refused =
        post(port, "/T1/transaction_start", R"({"id":"NOPE","price":100,"type":"refund","cashPoint":1})");
    QCOMPARE(refused.value(QStringLiteral("message")).toString(), QStringLiteral("Source transaction for refund not found."));
    app.kill();
    app.waitForFinished();
}

QTEST_GUILESS_MAIN(CardPaymentTest)
#include "CardPaymentTest.moc"
