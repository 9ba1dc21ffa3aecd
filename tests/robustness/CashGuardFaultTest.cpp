// The CashGuard server failing in the middle of a cash payment: the balance due has been accepted and
// the application polls the device's status when the server starts to hang, reset the connection,
// refuse the credentials or answer garbage. The payment must end with an error the POS can read, and
// the payment queued behind it must then run.

#include "RobustnessSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using namespace robustness;

namespace {
// The stand-in on free ports, its output in a file (a pipe nobody reads would stop it), driven
// through its control port, which stays reachable whatever fault the API port plays.
class Standin
{
public:
    explicit Standin(const QString& outputPath)
    {
        _process.setStandardOutputFile(outputPath);
        _process.setStandardErrorFile(QProcess::nullDevice());
        _process.start(QStringLiteral(KX_CASHGUARD_STANDIN_BINARY),
                        {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--control-port"),
                         QStringLiteral("0"), QStringLiteral("--logged-in"), QStringLiteral("--payment-ms"),
                         QStringLiteral("600000")});
        static const QRegularExpression listening(QStringLiteral(R"(listening on http://[^:]+:(\d+)\S*, control port (\d+))"));
        QElapsedTimer timer;
        timer.start();
        while (_port == 0 && timer.elapsed() < 10000 && _process.state() != QProcess::NotRunning) {
            const QRegularExpressionMatch match = listening.match(QString::fromUtf8(readAllFrom(outputPath)));
            if (match.hasMatch()) {
                _port = static_cast<quint16>(match.captured(1).toUInt());
                _controlPort = static_cast<quint16>(match.captured(2).toUInt());
            } else {
                QThread::msleep(20);
            }
        }
    }
    ~Standin()
    {
        _process.kill();
        _process.waitForFinished(5000);
    }

    quint16 port() const { return _port; }

    bool control(const QJsonObject& settings)
    {
        const std::optional<HttpAnswer> answer =
            askOnce(_controlPort, postRequest("/_control", QJsonDocument(settings).toJson(QJsonDocument::Compact)));
        return answer && answer->status == 200;
    }

    // Status requests received for a device so far.
    int statusRequestsFor(const QString& cId)
    {
        const std::optional<HttpAnswer> answer =
            askOnce(_controlPort, "GET /_requests HTTP/1.1\r\nHost: till\r\nContent-Length: 0\r\n\r\n");
        if (!answer)
            return -1;
        int count = 0;
        for (const QJsonValue& request : QJsonDocument::fromJson(answer->body).array()) {
            const QJsonObject entry = request.toObject();
            const QJsonObject body = QJsonDocument::fromJson(entry.value(QStringLiteral("body")).toString().toUtf8()).object();
            if (entry.value(QStringLiteral("path")).toString().endsWith(QLatin1String("/askStatusCG")) &&
                body.value(QStringLiteral("cID")).toString() == cId)
                ++count;
        }
        return count;
    }

private:
    QProcess _process;
    quint16 _port = 0;
    quint16 _controlPort = 0;
};

QString statusOf(const QJsonObject& answer)
{
    return answer.value(QStringLiteral("status")).toString();
}

// The device list is read after the server is up: an unknown device is refused, and asked again.
// Posted once it is accepted, since every accepted start is queued.
QJsonObject startOnceDevicesAreKnown(quint16 port, const QByteArray& path, const QByteArray& body)
{
    QElapsedTimer timer;
    timer.start();
    QJsonObject answer = post(port, path, body);
    while (statusOf(answer) != QLatin1String("success") && timer.elapsed() < 5000) {
        QThread::msleep(100);
        answer = post(port, path, body);
    }
    return answer;
}
} // namespace

class CashGuardFaultTest : public QObject
{
    Q_OBJECT
private slots:
    void serverFailsWhileThePaymentIsPolled_data();
    void serverFailsWhileThePaymentIsPolled();
};

void CashGuardFaultTest::serverFailsWhileThePaymentIsPolled_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("server stops answering") << QStringLiteral("hang");
    QTest::newRow("connection reset mid-answer") << QStringLiteral("reset");
    QTest::newRow("401 Unauthorized") << QStringLiteral("unauthorized");
    QTest::newRow("body neither UTF-8 nor JSON") << QStringLiteral("garbage");
}

void CashGuardFaultTest::serverFailsWhileThePaymentIsPolled()
{
    QFETCH(QString, fault);

    QTemporaryDir folder;
    Standin standin(folder.filePath(QStringLiteral("standin.log")));
    QVERIFY(standin.port() != 0);
    const QJsonObject config{{QStringLiteral("server"), QStringLiteral("127.0.0.1")},
                             {QStringLiteral("port"), standin.port()},
                             {QStringLiteral("path"), QStringLiteral("/CashGuardWebAPI")},
                             {QStringLiteral("username"), QStringLiteral("user")}};
    const QJsonObject preferences{{QStringLiteral("cashguard_config"),
                                   QString::fromUtf8(QJsonDocument(config).toJson(QJsonDocument::Compact))}};
    const QByteArray members = QJsonDocument(preferences).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    RunningApp app;
    QVERIFY(prepare(app, members));
    // Two devices of one server: the second payment does not wait for the first device to be free.
    QVERIFY(app.writeDocument(
        QStringLiteral("cg_devices.json"),
        R"({"all":[{"id":"CG1","name":"Kasse 1","cId":"C1"},{"id":"CG2","name":"Kasse 2","cId":"C2"}]})"));
    QVERIFY2(app.start(), qPrintable(app.lastError()));

    QCOMPARE(statusOf(startOnceDevicesAreKnown(app.port(), "/CG1/transaction_start",
                                               R"({"id":"P1","price":500,"type":"payment"})")),
             QStringLiteral("success"));
    QCOMPARE(statusOf(post(app.port(), "/CG2/transaction_start", R"({"id":"P2","price":700,"type":"payment"})")),
             QStringLiteral("success"));

    // The balance due has been accepted and the status is being polled: the payment is under way.
    QTRY_VERIFY_WITH_TIMEOUT(standin.statusRequestsFor(QStringLiteral("C1")) >= 2, 15000);
    const QByteArray firstStatus = R"({"id":"P1","type":"payment"})";
    QCOMPARE(statusOf(post(app.port(), "/CG1/transaction_status", firstStatus)), QStringLiteral("pending"));

    // Only the status requests: the next payment's start goes through whenever it comes. A payment's
    // length is fixed when it starts, and the queue may start the second one before this test has seen
    // the first one's result: it is made short now.
    QVERIFY(standin.control({{QStringLiteral("fault"), fault},
                             {QStringLiteral("faultEndpoint"), QStringLiteral("/askStatusCG")},
                             {QStringLiteral("paymentMs"), 300}}));
    const QJsonObject first = waitForFinalStatus(app.port(), "/CG1/transaction_status", firstStatus);
    QCOMPARE(statusOf(first), QStringLiteral("error"));
    QCOMPARE(first.value(QStringLiteral("message")).toString(), QStringLiteral("CashGuard processing error: deviceFail"));
    QCOMPARE(first.value(QStringLiteral("canPrint")).toBool(true), false);

    // The server recovers; the queue has moved on to the second payment, which now completes.
    QVERIFY(standin.control({{QStringLiteral("fault"), QStringLiteral("none")}}));
    const QJsonObject second =
        waitForFinalStatus(app.port(), "/CG2/transaction_status", R"({"id":"P2","type":"payment"})");
    QCOMPARE(statusOf(second), QStringLiteral("success"));
    QVERIFY(app.running());
}

QTEST_GUILESS_MAIN(CashGuardFaultTest)
#include "CashGuardFaultTest.moc"
