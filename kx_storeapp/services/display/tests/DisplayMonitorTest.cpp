// The display monitor stand-in, run as the real binary: against the service, across a restart of the
// service, and against a server that sends a torn and partly broken stream.

#include "DisplayClient.h"
#include "TestPayloads.h"

#include "services/display/CustomerDisplayService.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

using kx::json::Json;

namespace {
// The monitor as a child process; its standard output split into lines.
class Monitor
{
public:
    explicit Monitor(quint16 port)
    {
        _process.setProcessChannelMode(QProcess::SeparateChannels);
        _process.start(QStringLiteral(DISPLAY_MONITOR_BINARY), {QStringLiteral("--port"), QString::number(port),
                                                                QStringLiteral("--retry-ms"), QStringLiteral("50")});
    }
    ~Monitor()
    {
        _process.kill();
        _process.waitForFinished(5000);
    }
    bool started() { return _process.waitForStarted(10000); }

    // Waits until at least this many complete lines have been printed.
    bool waitForLines(qsizetype count)
    {
        return QTest::qWaitFor(
                   [this, count] {
                       _output += _process.readAllStandardOutput();
                       return _output.count('\n') >= count || _process.state() == QProcess::NotRunning;
                   },
                   10000) &&
               _output.count('\n') >= count;
    }
    QList<QByteArray> lines() const
    {
        QList<QByteArray> result = _output.split('\n');
        result.removeLast(); // what follows the last line break is no complete line
#ifdef Q_OS_WIN
        // A Windows program's standard output ends its lines with CR LF.
        for (QByteArray& line : result)
            if (line.endsWith('\r'))
                line.chop(1);
#endif
        return result;
    }
    // Waits until standard error holds this text.
    bool waitForNote(const QByteArray& text)
    {
        return QTest::qWaitFor(
                   [this, &text] {
                       _notes += _process.readAllStandardError();
                       return _notes.contains(text) || _process.state() == QProcess::NotRunning;
                   },
                   10000) &&
               _notes.contains(text);
    }

private:
    QProcess _process;
    QByteArray _output;
    QByteArray _notes;
};

bool sameJson(const QByteArray& line, const Json& expected)
{
    return Json::accept(line.constData(), line.constData() + line.size()) &&
           Json::parse(line.constData(), line.constData() + line.size()) == expected;
}

Json settingsJson(const char* code, const char* country, bool autostart)
{
    return Json{{"state", "unknown"},
                {"update_basket_payload", nullptr},
                {"app_language_code", code},
                {"app_language_country", country},
                {"autostart", autostart}};
}
} // namespace

class DisplayMonitorTest : public QObject
{
    Q_OBJECT
private slots:
    void printsEveryMessage_andReconnectsAfterRestart();
    void tornAndBrokenStream_printsOnlyWholeObjects();
    void whileAnotherDisplayIsServed_waitsItsTurn();
};

void DisplayMonitorTest::printsEveryMessage_andReconnectsAfterRestart()
{
    auto service = std::make_unique<CustomerDisplayService>(
        0, [] { return AppLanguage::Espanol; }, [] { return true; });
    QVERIFY(service->startServer());
    const quint16 port = service->serverPort();

    Monitor monitor(port);
    QVERIFY(monitor.started());
    QTRY_VERIFY_WITH_TIMEOUT(service->isConnected(), 10000);
    QVERIFY(monitor.waitForLines(1));

    const CustomerDisplayMessage basket(CustomerDisplayState::displayOrderInfo, display_test::sampleOrder());
    const CustomerDisplayMessage receipt(CustomerDisplayState::displayPaymentInfo, display_test::sampleOrder());
    service->sendMessage(basket);
    service->sendMessage(receipt);
    QVERIFY(monitor.waitForLines(3));

    // The application is restarted: the monitor finds the new one by itself.
    service.reset();
    service = std::make_unique<CustomerDisplayService>(
        port, [] { return AppLanguage::Francais; }, [] { return false; });
    QVERIFY(service->startServer());
    QTRY_VERIFY_WITH_TIMEOUT(service->isConnected(), 10000);
    QVERIFY(monitor.waitForLines(4));

    const QList<QByteArray> lines = monitor.lines();
    QCOMPARE(lines.size(), 4);
    QVERIFY(sameJson(lines[0], settingsJson("es", "ES", true)));
    QVERIFY(sameJson(lines[1], basket.toJson()));
    QVERIFY(sameJson(lines[2], receipt.toJson()));
    QVERIFY(sameJson(lines[3], settingsJson("fr", "FR", false)));
    QVERIFY(monitor.waitForNote("display_monitor: connected to 127.0.0.1:" + QByteArray::number(port)));
}

void DisplayMonitorTest::tornAndBrokenStream_printsOnlyWholeObjects()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    Monitor monitor(server.serverPort());
    QVERIFY(monitor.started());
    QVERIFY(server.waitForNewConnection(10000));
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());

    // Pieces cut in the middle of members, texts and a multi-byte letter, with a broken object and
    // bytes outside any object between the good ones.
    const QList<QByteArray> pieces{R"({"a":1,"te)", R"(xt":"}{ \"")", "}{bro", "ken}  xx", "{\"b\":[{\"c\":\"\xe2\x82",
                                   "\xac\"}]}",     "\n {\"d\":null}"};
    for (const QByteArray& piece : pieces) {
        peer->write(piece);
        QVERIFY(peer->waitForBytesWritten(5000));
        QTest::qWait(20); // lets the monitor read each piece on its own
    }
    QVERIFY(monitor.waitForLines(3));
    const QList<QByteArray> lines = monitor.lines();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QByteArray(R"({"a":1,"text":"}{ \""})"));
    QCOMPARE(lines[1], QByteArray("{\"b\":[{\"c\":\"\xe2\x82\xac\"}]}"));
    QCOMPARE(lines[2], QByteArray(R"({"d":null})"));
    QVERIFY(monitor.waitForNote("skipped 8 bytes that are no valid JSON object: {broken}"));
    QVERIFY(monitor.waitForNote("skipped 2 bytes outside JSON objects"));
}

void DisplayMonitorTest::whileAnotherDisplayIsServed_waitsItsTurn()
{
    CustomerDisplayService service(
        0, [] { return AppLanguage::Nederlands; }, [] { return true; });
    QVERIFY(service.startServer());
    DisplayClient display(service.serverPort());
    QVERIFY(display.waitForBytes(1));

    Monitor monitor(service.serverPort());
    QVERIFY(monitor.started());
    QVERIFY(monitor.waitForNote("another display is probably connected"));
    const CustomerDisplayMessage message(CustomerDisplayState::displayOrderInfo, display_test::sampleOrder());
    service.sendMessage(message);
    QVERIFY(display.waitForBytes(display.received().size() + 1));

    // The served display leaves; the monitor's next try is served from the start.
    display.socket().disconnectFromHost();
    QVERIFY(monitor.waitForLines(1));
    QCOMPARE(monitor.lines().size(), 1);
    QVERIFY(sameJson(monitor.lines().at(0), settingsJson("nl", "NL", true)));
    QVERIFY(display.received().endsWith(QByteArray::fromStdString(message.toJson().dump())));
}

QTEST_GUILESS_MAIN(DisplayMonitorTest)
#include "DisplayMonitorTest.moc"
