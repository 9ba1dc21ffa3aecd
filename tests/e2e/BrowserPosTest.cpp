// The POS as it runs at the till: a web page in a real browser (headless Chromium), served from another
// origin than the bridge, that takes a card payment with fetch and JSON bodies (so the browser sends a
// pre-flight before every call) and then updates the customer display. Only a browser shows whether the
// pre-flights and the cross-origin headers are what it accepts; a hand-written client cannot.
#include "support/HttpWire.h"
#include "support/RunningApp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The customer display is a plain TCP client of the application on this fixed port, while the page
// server below lets the system pick its port.
constexpr quint16 displayPort = 4567;

// The POS page: pays 12.50 on terminal T1, polls until the payment has its result, sends a basket to the
// display and reports everything it was answered to its own origin.
QByteArray posPage(quint16 bridgePort)
{
    // The raw string is closed and reopened around the port number, so the script must not itself
    // contain a closing parenthesis followed by a double quote. A run without errors collects
    // three entries in order: the start answer, the last status and the HTTP status of the display
    // call. An exception adds an error entry instead and the report is still sent, so the test
    // learns the reason. With 300 rounds and a 100 ms pause, polling gives up after about 30 s.
    return R"(<!doctype html><html><head><meta charset="utf-8"><title>POS</title></head><body><script>
const bridge = 'http://127.0.0.1:)" +
           QByteArray::number(bridgePort) + R"(';
const post = (path, body) => fetch(bridge + path, {method: 'POST', headers: {'Content-Type': 'application/json'},
                                                   body: JSON.stringify(body)});
async function run() {
  const seen = [];
  try {
    seen.push(await (await post('/T1/transaction_start', {id: 'W1', price: 1250, type: 'payment', cashPoint: 1})).json());
    let status;
    for (let i = 0; i < 300; i++) {
      status = await (await post('/T1/transaction_status', {id: 'W1', type: 'payment'})).json();
      if (status.status !== 'pending') break;
      await new Promise(resolve => setTimeout(resolve, 100));
    }
    seen.push(status);
    const basket = await post('/customer_display/updateBasket', {action: 'updateBasket', payload: {
      basket: {models: [{quantity: 1, id: 7, singleAmount: 12.5, amount: 12.5, deposit: 0.0,
                         article: {name: 'Flammkuchen', amount: 12.5, quantity: 1, deposit: 0.0, comment: '', doCut: 0,
                                   toppings: [], removeables: []},
                         comment: '', box_id: null, menuSlots: null}],
               vouchers: [], quantity: 1, amount: 12.5,
               loyaltySystem: {points: {articles: 0, basketValue: 12, overall: 12}}, boxes: []},
      order: {amount: {value: 12.5, includes: {shipping: {value: 0.0}, tip: {value: 0.0}, donation: {value: 0.0},
                                                paymentFee: {value: 0.0}}},
              currency: 'EUR', currencyCode: '€', comment: '', minOrderAmount: 0, changeAmount: 0.0,
              publicFileUrls: []},
      store: {name: 'Browser Café', images: []},
      paymentQrCodeUrl: null}});
    seen.push({basket: basket.status});
  } catch (error) {
    seen.push({error: String(error)});
  }
  await fetch('/result', {method: 'POST', body: JSON.stringify(seen)});
}
run();
</script></body></html>)";
}

// Serves the POS page and takes its report, on an origin of its own.
class PageServer : public QObject
{
public:
    explicit PageServer(QByteArray page) : _page(std::move(page))
    {
        // One newConnection signal can stand for several waiting sockets, hence the loop. The
        // socket is the context of the inner connection, so that connection ends with the socket.
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = _server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { _read(socket); });
        });
    }
    // Port 0 lets the system choose a free port, so port() is meaningful only after this has
    // succeeded. A port other than the bridge's is enough to make the page a different origin.
    bool listen() { return _server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return _server.serverPort(); }
    // Kept apart from the report, so that a failure tells a browser that did not load the page
    // from a page that did not finish.
    bool pageServed = false;
    QByteArray report;

private:
    void _read(QTcpSocket* socket)
    {
        // TCP may deliver a request in pieces, so the bytes are gathered per socket until the
        // request is complete.
        QByteArray& buffer = _buffers[socket];
        buffer += socket->readAll();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        // Header names compare without regard to case. The request line is lowered as well, which
        // is why the comparisons below are in lower case; the body is cut from the untouched
        // buffer.
        const QByteArray head = buffer.left(headerEnd).toLower();
        qsizetype length = 0;
        // 15 is the length of "content-length:", so "content-length: 42" yields 42. Without the
        // header the length stays 0 and a GET is complete at its blank line.
        if (const qsizetype at = head.indexOf("content-length:"); at >= 0)
            length = head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
        // The buffer is kept, and the next readyRead continues from here.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        const QByteArray body = buffer.mid(headerEnd + 4, length);
        if (head.startsWith("get /pos.html")) {
            pageServed = true;
            _answer(socket, "200 OK", "text/html; charset=utf-8", _page);
        } else if (head.startsWith("post /result")) {
            // The test's wait ends as soon as this is not empty.
            report = body;
            _answer(socket, "204 No Content", "text/plain", {});
        } else {
            _answer(socket, "404 Not Found", "text/plain", {});
        }
        // The key is a raw pointer: a later socket at the same address would otherwise start with
        // these old bytes. The body was copied out before, so dropping the buffer does not touch
        // the report.
        _buffers.remove(socket);
    }
    static void _answer(QTcpSocket* socket, const QByteArray& status, const QByteArray& type, const QByteArray& body)
    {
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // Qt closes the connection only after the pending bytes are written, so the answer is not
        // cut short.
        socket->disconnectFromHost();
    }

    QTcpServer _server;
    QByteArray _page;
    QHash<QTcpSocket*, QByteArray> _buffers;
};
} // namespace

class BrowserPosTest : public QObject
{
    Q_OBJECT
private slots:
    void pageOfAnotherOrigin_paysByCardAndFeedsTheDisplay();
};

void BrowserPosTest::pageOfAnotherOrigin_paysByCardAndFeedsTheDisplay()
{
    const QString browser = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    QVERIFY2(!browser.isEmpty(), "chromium is not installed; ./scripts/test.sh installs it");

    RunningApp app;
    QVERIFY(app.installEasyZvtStandin());
    QVERIFY(app.writePreferences(RunningApp::englishTexts));
    QVERIFY(app.writeDocument(QStringLiteral("ec_terminals.json"),
                              R"({"all":[{"terminalId":"T1","name":"Counter","ip":"192.0.2.10","kasseDruck":true}]})"));
    // The receipt number must come back as the transactionId checked below, and the 500 ms of work
    // give the page something to poll for.
    app.setEnvironmentVariables(
        {QStringLiteral("KX_STANDIN_RECEIPT_NUMBER=4711"), QStringLiteral("KX_STANDIN_WORK_MS=500")});
    QVERIFY2(app.start(), qPrintable(app.lastError()));

    // Connected before the page is loaded, so that the display is already there when the basket
    // arrives.
    QTcpSocket display;
    display.connectToHost(QHostAddress::LocalHost, displayPort);
    QVERIFY(display.waitForConnected(5000));
    QByteArray shown;
    connect(&display, &QTcpSocket::readyRead, &display, [&] { shown += display.readAll(); });

    PageServer pages(posPage(app.port()));
    QVERIFY(pages.listen());
    // A fresh profile keeps the user's own browser data out of the test. It is declared before the
    // process, and so is deleted after it.
    QTemporaryDir profile;
    QProcess chromium;
    chromium.setProcessChannelMode(QProcess::MergedChannels);
    chromium.start(browser, {QStringLiteral("--headless=new"), QStringLiteral("--no-sandbox"),
                             QStringLiteral("--disable-gpu"), QStringLiteral("--disable-dev-shm-usage"),
                             QStringLiteral("--no-first-run"), QStringLiteral("--user-data-dir=") + profile.path(),
                             QStringLiteral("http://127.0.0.1:%1/pos.html").arg(pages.port())});
    QVERIFY2(chromium.waitForStarted(10000), qPrintable(chromium.errorString()));
    // This wait runs the event loop, which the page server needs because it lives in this same
    // thread; a blocking wait would leave the browser without answers. The result is checked only
    // after the browser has been ended. 60 s leaves room for the page's own 30 s of polling.
    const bool reported = QTest::qWaitFor([&] { return !pages.report.isEmpty(); }, 60000);
    const QByteArray browserOutput = chromium.readAll();
    // Asked to end, the browser takes its helper processes along.
    chromium.terminate();
    if (!chromium.waitForFinished(10000))
        chromium.kill();
    QVERIFY2(pages.pageServed, browserOutput.constData());
    QVERIFY2(reported, browserOutput.constData());

    const QJsonArray seen = QJsonDocument::fromJson(pages.report).array();
    // An error in the first two calls leaves fewer than three entries. An error in the display
    // call still gives three, but then "basket" is absent, reads as 0 and fails the comparison
    // with 200.
    QVERIFY2(seen.size() == 3, pages.report.constData());
    QCOMPARE(seen.at(0).toObject().value(QStringLiteral("status")).toString(), QStringLiteral("success"));
    const QJsonObject paid = seen.at(1).toObject();
    QCOMPARE(paid.value(QStringLiteral("status")).toString(), QStringLiteral("success"));
    QCOMPARE(paid.value(QStringLiteral("id")).toString(), QStringLiteral("W1"));
    QCOMPARE(paid.value(QStringLiteral("transactionId")).toInt(), 4711);
    QCOMPARE(seen.at(2).toObject().value(QStringLiteral("basket")).toInt(), 200);
    // The display has its own socket, so its data may come later than the HTTP answer; the macro
    // retries while events are handled. The two escaped bytes are the UTF-8 form of é.
    QTRY_VERIFY2(shown.contains(R"("state":"displayOrderInfo")") && shown.contains("Browser Caf\xc3\xa9"),
                 shown.constData());
    // The browser asked before its calls: the pre-flights reached the bridge and were answered.
    QVERIFY(app.waitForLog("_httpRequestHandler(): Transaction-START OPTIONS"));
    QVERIFY(app.waitForLog("_httpRequestHandler(): updateBasket OPTIONS"));
}

QTEST_GUILESS_MAIN(BrowserPosTest)
#include "BrowserPosTest.moc"
