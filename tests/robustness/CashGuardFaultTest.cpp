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
        static const QRegularExpression listening(
            QStringLiteral(R"(listening on http://[^:]+:(\d+)\S*, control port (\d+))"));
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

    // Requests to the endpoint (e.g. "/askStatusCG") received for a device so far.
    int requestsFor(const QString& endpoint, const QString& cId)
    {
        const std::optional<HttpAnswer> answer =
            askOnce(_controlPort, "GET /_requests HTTP/1.1\r\nHost: till\r\nContent-Length: 0\r\n\r\n");
        if (!answer)
            return -1;
        int count = 0;
        for (const QJsonValue& request : QJsonDocument::fromJson(answer->body).array()) {
            const QJsonObject entry = request.toObject();
            const QJsonObject body =
                QJsonDocument::fromJson(entry.value(QStringLiteral("body")).toString().toUtf8()).object();
            if (entry.value(QStringLiteral("path")).toString().endsWith(endpoint) &&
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

// The application with two cash devices of the stand-in; P1 is being collected on the first one.
struct CollectingApp
{
    QTemporaryDir folder;
    std::unique_ptr<Standin> standin;
    RunningApp app;

    // Without one valid status answer for `noAnswerLimitMs` (when given), a payment ends as of unknown outcome.
    bool startCollecting(int noAnswerLimitMs = 0)
    {
        if (noAnswerLimitMs > 0)
            app.setEnvironmentVariable(QStringLiteral("KX_CASH_NO_ANSWER_LIMIT_MS"), QString::number(noAnswerLimitMs));
        standin = std::make_unique<Standin>(folder.filePath(QStringLiteral("standin.log")));
        if (standin->port() == 0)
            return false;
        const QJsonObject config{{QStringLiteral("server"), QStringLiteral("127.0.0.1")},
                                 {QStringLiteral("port"), standin->port()},
                                 {QStringLiteral("path"), QStringLiteral("/CashGuardWebAPI")},
                                 {QStringLiteral("username"), QStringLiteral("user")}};
        const QJsonObject preferences{{QStringLiteral("cashguard_config"),
                                       QString::fromUtf8(QJsonDocument(config).toJson(QJsonDocument::Compact))}};
        const QByteArray members = QJsonDocument(preferences).toJson(QJsonDocument::Compact).mid(1).chopped(1);
        // Two devices of one server: the second payment does not wait for the first device to be free.
        if (!prepare(app, members + ", " + RunningApp::englishTexts) ||
            !app.writeDocument(
                QStringLiteral("cg_devices.json"),
                R"({"all":[{"id":"CG1","name":"Kasse 1","cId":"C1"},{"id":"CG2","name":"Kasse 2","cId":"C2"}]})") ||
            !app.start())
            return false;
        if (statusOf(startOnceDevicesAreKnown(app.port(), "/CG1/transaction_start",
                                              R"({"id":"P1","price":2500,"type":"payment"})")) != u"success" ||
            statusOf(post(app.port(), "/CG2/transaction_start", R"({"id":"P2","price":700,"type":"payment"})")) !=
                u"success")
            return false;
        // The balance due has been asked: the payment is under way.
        QElapsedTimer timer;
        timer.start();
        while (standin->requestsFor(QStringLiteral("/balanceDueCG"), QStringLiteral("C1")) < 1 &&
               timer.elapsed() < 15000)
            QThread::msleep(50);
        // The payment's own polls begin two seconds after the balance due (the dashboard's status requests
        // come earlier): a fault from now on meets them.
        QThread::msleep(2600);
        return statusOf(post(app.port(), "/CG1/transaction_status", firstStatus)) == u"pending";
    }

    static constexpr const char* firstStatus = R"({"id":"P1","type":"payment"})";
};

// Polls until the status is final, for up to `timeoutMs`.
QJsonObject finalStatusWithin(quint16 port, const QByteArray& path, const QByteArray& body, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QJsonObject answer = post(port, path, body);
    while (statusOf(answer) == QLatin1String("pending") && timer.elapsed() < timeoutMs) {
        QThread::msleep(200);
        answer = post(port, path, body);
    }
    return answer;
}
} // namespace

class CashGuardFaultTest : public QObject
{
    Q_OBJECT
private slots:
    void serverFailsForASecondWhileThePaymentIsPolled_data();
    void serverFailsForASecondWhileThePaymentIsPolled();
    void serverSilentForLong_outcomeIsUnknown();
    void serverFailsPastTheLimit_outcomeIsUnknown_data();
    void serverFailsPastTheLimit_outcomeIsUnknown();
    void serverBackJustBeforeTheLimit_paymentSucceeds_data();
    void serverBackJustBeforeTheLimit_paymentSucceeds();

private:
    // The faults of the stand-in a payment meets while its status is polled. Each leaves the application
    // without a valid status answer (a body that is not UTF-8 counts as no answer at all).
    static void addFaultRows();
    // The current row's fault for `faultMs` while P1 is collected; then the server is back and the device
    // reports that the customer has paid. A limit of 0 leaves the program's own.
    static void faultThenDevicePaid(int faultMs, int noAnswerLimitMs = 0);
};

void CashGuardFaultTest::addFaultRows()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("endpoint");
    QTest::newRow("server stops answering") << QStringLiteral("hang") << QStringLiteral("/askStatusCG");
    QTest::newRow("connection reset mid-answer") << QStringLiteral("reset") << QStringLiteral("/askStatusCG");
    QTest::newRow("401 Unauthorized") << QStringLiteral("unauthorized") << QStringLiteral("/askStatusCG");
    QTest::newRow("body neither UTF-8 nor JSON") << QStringLiteral("garbage") << QStringLiteral("/askStatusCG");
    QTest::newRow("connections refused") << QStringLiteral("refuse") << QString();
    QTest::newRow("availability answered with garbage")
        << QStringLiteral("garbage") << QStringLiteral("/isAvailableCG");
}

void CashGuardFaultTest::serverFailsForASecondWhileThePaymentIsPolled_data()
{
    addFaultRows();
}

// A hiccup of the server says nothing about the money: the payment goes on and ends as the device says.
void CashGuardFaultTest::serverFailsForASecondWhileThePaymentIsPolled()
{
    faultThenDevicePaid(1000);
}

// A minute without one valid answer: the POS is told that nobody knows whether the customer paid.
void CashGuardFaultTest::serverSilentForLong_outcomeIsUnknown()
{
    CollectingApp till;
    QVERIFY2(till.startCollecting(), qPrintable(till.app.lastError()));
    Standin& standin = *till.standin;
    const quint16 port = till.app.port();
    QElapsedTimer silence;
    QVERIFY(standin.control({{QStringLiteral("fault"), QStringLiteral("reset")},
                             {QStringLiteral("faultEndpoint"), QStringLiteral("/askStatusCG")},
                             {QStringLiteral("paymentMs"), 300}}));
    silence.start();
    const QJsonObject first = finalStatusWithin(port, "/CG1/transaction_status", CollectingApp::firstStatus, 90000);
    QCOMPARE(statusOf(first), QStringLiteral("error"));
    QVERIFY2(silence.elapsed() >= 59000, qPrintable(QString::number(silence.elapsed())));
    QCOMPARE(first.value(QStringLiteral("message")).toString(),
             QStringLiteral("The CashGuard server gave no valid answer for too long: the outcome of the payment is "
                            "unknown. Please check the device."));
    QVERIFY(readAllFrom(till.app.logFilePath()).contains("no valid status answer for"));

    QVERIFY(standin.control({{QStringLiteral("fault"), QStringLiteral("none")}}));
    const QJsonObject second =
        finalStatusWithin(port, "/CG2/transaction_status", R"({"id":"P2","type":"payment"})", 30000);
    QCOMPARE(statusOf(second), QStringLiteral("success"));
}

void CashGuardFaultTest::serverFailsPastTheLimit_outcomeIsUnknown_data()
{
    addFaultRows();
}

// The minute without one valid answer, shortened: whatever the fault, the POS is told that nobody knows
// whether the customer paid (not that the payment failed), and the queue goes on.
void CashGuardFaultTest::serverFailsPastTheLimit_outcomeIsUnknown()
{
    QFETCH(QString, fault);
    QFETCH(QString, endpoint);
    constexpr int limitMs = 3000;
    CollectingApp till;
    QVERIFY2(till.startCollecting(limitMs), qPrintable(till.app.lastError()));
    Standin& standin = *till.standin;
    const quint16 port = till.app.port();

    QElapsedTimer faulting;
    QVERIFY(standin.control({{QStringLiteral("fault"), fault},
                             {QStringLiteral("faultEndpoint"), endpoint},
                             {QStringLiteral("paymentMs"), 300}}));
    faulting.start();
    // Still pending well into the silence: the fault alone ends nothing.
    QTest::qWait(limitMs / 2);
    QCOMPARE(statusOf(post(port, "/CG1/transaction_status", CollectingApp::firstStatus)), QStringLiteral("pending"));
    const QJsonObject first = finalStatusWithin(port, "/CG1/transaction_status", CollectingApp::firstStatus, 30000);
    // The last valid answer came at most one poll before the fault began.
    QVERIFY2(faulting.elapsed() >= limitMs - 500, qPrintable(QString::number(faulting.elapsed())));
    QCOMPARE(statusOf(first), QStringLiteral("error"));
    QCOMPARE(first.value(QStringLiteral("message")).toString(),
             QStringLiteral("The CashGuard server gave no valid answer for too long: the outcome of the payment is "
                            "unknown. Please check the device."));
    QCOMPARE(first.value(QStringLiteral("canPrint")).toBool(true), false);
    QVERIFY(readAllFrom(till.app.logFilePath()).contains("no valid status answer for"));
    QVERIFY(!readAllFrom(till.app.logFilePath()).contains("CashGuard processing error"));

    // The server is back: the payment queued behind runs on the other device, and P1's answer stays.
    QVERIFY(standin.control({{QStringLiteral("fault"), QStringLiteral("none")}}));
    const QJsonObject second =
        finalStatusWithin(port, "/CG2/transaction_status", R"({"id":"P2","type":"payment"})", 30000);
    QCOMPARE(statusOf(second), QStringLiteral("success"));
    QCOMPARE(post(port, "/CG1/transaction_status", CollectingApp::firstStatus), first);
    QVERIFY(till.app.running());
}

void CashGuardFaultTest::serverBackJustBeforeTheLimit_paymentSucceeds_data()
{
    addFaultRows();
}

// A long fault that ends before the limit (a hung request is given up after 10 s, which makes the longest
// silence): the device's word counts, and the customer's payment is a success.
void CashGuardFaultTest::serverBackJustBeforeTheLimit_paymentSucceeds()
{
    faultThenDevicePaid(8000, 15000);
}

void CashGuardFaultTest::faultThenDevicePaid(int faultMs, int noAnswerLimitMs)
{
    QFETCH(QString, fault);
    QFETCH(QString, endpoint);
    CollectingApp till;
    QVERIFY2(till.startCollecting(noAnswerLimitMs), qPrintable(till.app.lastError()));
    Standin& standin = *till.standin;
    const quint16 port = till.app.port();

    QVERIFY(standin.control({{QStringLiteral("fault"), fault}, {QStringLiteral("faultEndpoint"), endpoint}}));
    QTest::qWait(faultMs);
    QCOMPARE(statusOf(post(port, "/CG1/transaction_status", CollectingApp::firstStatus)), QStringLiteral("pending"));
    // The server is back, and the customer has paid; the next payment is short.
    QVERIFY(standin.control(
        {{QStringLiteral("fault"), QStringLiteral("none")},
         {QStringLiteral("paymentMs"), 300},
         {QStringLiteral("devices"), QJsonObject{{QStringLiteral("C1"), QStringLiteral("paymentSuccess")}}}}));
    const QJsonObject first = finalStatusWithin(port, "/CG1/transaction_status", CollectingApp::firstStatus, 30000);
    QCOMPARE(statusOf(first), QStringLiteral("success"));
    QCOMPARE(first.value(QStringLiteral("canPrint")).toBool(true), false);
    const QByteArray log = readAllFrom(till.app.logFilePath());
    QVERIFY(!log.contains("no valid status answer for"));
    // The payment's own polls met the fault.
    QVERIFY(log.contains("the device answers again"));

    // The queue has moved on to the second payment, which completes.
    const QJsonObject second =
        finalStatusWithin(port, "/CG2/transaction_status", R"({"id":"P2","type":"payment"})", 30000);
    QCOMPARE(statusOf(second), QStringLiteral("success"));
    QVERIFY(till.app.running());
}

QTEST_GUILESS_MAIN(CashGuardFaultTest)
#include "CashGuardFaultTest.moc"
