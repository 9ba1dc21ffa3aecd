#include "AppProcess.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>

namespace {
// One POST to the application in its own process; blocking waits are fine here.
QJsonObject post(quint16 port, const QByteArray& path, const QByteArray& body)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(3000))
        return {};
    socket.write("POST " + path + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\n\r\n" + body);
    QByteArray answer;
    while (socket.waitForReadyRead(3000))
        answer += socket.readAll();
    answer += socket.readAll();
    return QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object();
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    return probe.serverPort();
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}
} // namespace

// A card payment and its refund from the POS's side, with the easyZVT stand-in installed as easyZVT.
class CardPaymentTest : public QObject
{
    Q_OBJECT
private slots:
    void paymentThenRefund_throughTheStandin();

private:
    QJsonObject waitForFinalStatus(quint16 port, const QByteArray& body)
    {
        QElapsedTimer timer;
        timer.start();
        QJsonObject status;
        while (timer.elapsed() < 30000) {
            status = post(port, "/T1/transaction_status", body);
            if (status.value(QStringLiteral("status")).toString() != QLatin1String("pending"))
                break;
            QTest::qWait(300);
        }
        return status;
    }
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
    QElapsedTimer up;
    up.start();
    QJsonObject started;
    while (started.isEmpty() && up.elapsed() < 10000) {
        started = post(port, "/T1/transaction_start", R"({"id":"P1","price":1250,"type":"payment","cashPoint":1})");
        if (started.isEmpty())
            QTest::qWait(100);
    }
    QCOMPARE(started.value(QStringLiteral("status")).toString(), QStringLiteral("success"));
    QCOMPARE(post(port, "/T1/transaction_status", R"({"id":"P1","type":"payment"})").value(QStringLiteral("status")).toString(),
             QStringLiteral("pending"));

    const QJsonObject paid = waitForFinalStatus(port, R"({"id":"P1","type":"payment"})");
    QCOMPARE(paid.value(QStringLiteral("status")).toString(), QStringLiteral("success"));
    QCOMPARE(paid.value(QStringLiteral("transactionId")).toInt(), 812);
    QCOMPARE(paid.value(QStringLiteral("id")).toString(), QStringLiteral("P1"));
    QCOMPARE(paid.value(QStringLiteral("kasseDruck")).toBool(), true);
    QVERIFY(!paid.value(QStringLiteral("drucktext")).toString().isEmpty());

    const QJsonObject refundStarted =
        post(port, "/T1/transaction_start", R"({"id":"P1","price":1250,"type":"refund","cashPoint":1})");
    QCOMPARE(refundStarted.value(QStringLiteral("status")).toString(), QStringLiteral("success"));
    const QJsonObject refunded = waitForFinalStatus(port, R"({"id":"P1","type":"refund"})");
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
