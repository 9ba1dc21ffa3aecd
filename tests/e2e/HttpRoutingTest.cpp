/*
 * Runs the real binary as a separate process, sends it raw HTTP requests and compares status, body
 * and fixed headers with what the POS expects. initTestCase() starts one application that all
 * table rows share; call_data() lists the requests and call() sends one per row. A transaction
 * started by one row therefore stays known to the rows after it. The case of an occupied port
 * needs a different configuration, so it launches an application of its own.
 */
#include "support/HttpWire.h"
#include "support/RunningApp.h"
#include "support/TestFiles.h"

#include <QTcpServer>
#include <QTest>

// The POS's HTTP interface of the running binary, seen from the wire: which calls are served, which
// are refused with 406, and the headers every answer carries.
class HttpRoutingTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test pairs this with call() by the "_data" suffix; renaming one without the other leaves
    // call() without its rows.
    void call_data();
    void call();
    void portTaken_appRunsOnWithoutHttp();

private:
    // Qt Test runs all slots on one object, so this single process serves the whole table.
    RunningApp _app;
};

namespace {
// Builds a request without a body and adds no Content-Length by itself. Each header passed in must
// end with its own CRLF, because the blank line that closes the header block follows directly.
QByteArray bare(const QByteArray& method, const QByteArray& target, const QByteArray& headers = {})
{
    return method + ' ' + target + " HTTP/1.1\r\nHost: localhost\r\n" + headers + "\r\n";
}

// The smallest payload the display records accept.
const QByteArray skeletonPayload =
    R"({"basket":{"loyaltySystem":{"points":{}}},"order":{"amount":{"includes":{"shipping":{},"tip":{},)"
    R"("donation":{},"paymentFee":{}}}},"store":{}})";

// The action is spliced in unescaped, so it must not contain quotes or backslashes. basket("foo")
// gives {"action":"foo","payload":{...}}.
QByteArray basket(const QByteArray& action)
{
    return R"({"action":")" + action + R"(","payload":)" + skeletonPayload + "}";
}

// The price is in cents, so 1250 is 12.50. The body names no terminal: the device comes from the
// path. Each row that sends this text expects a refusal or an error, so P1 is never started on T1.
const QByteArray payment = R"({"id":"P1","price":1250,"type":"payment","cashPoint":1})";
} // namespace

void HttpRoutingTest::initTestCase()
{
    // The rows compare message texts literally, so the language has to be fixed before the start.
    QVERIFY(_app.writePreferences(RunningApp::englishTexts));
    // T1 is the one terminal the rows can find. Its address lies in a range reserved for
    // documentation, so an accepted payment reaches no real device.
    QVERIFY(
        _app.writeDocument(QStringLiteral("ec_terminals.json"), R"({"all":[{"terminalId":"T1","ip":"192.0.2.10"}]})"));
    QVERIFY2(_app.start(), qPrintable(_app.lastError()));
}

// Qt Test calls this after a failed initTestCase() too, so stop() can follow a start() that did
// not succeed.
void HttpRoutingTest::cleanupTestCase()
{
    _app.stop();
}

void HttpRoutingTest::call_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    // Column names and types must match the QFETCH lines in call(). The rows wrap expected bodies
    // in QByteArray because Qt Test would store a bare literal as a QString, which does not fit
    // this column.
    QTest::addColumn<QByteArray>("body");

    // Liveness probe and the shape of the path.
    QTest::newRow("probe") << postRequest("/x/server_status", {}) << 200 << QByteArray("server ok");
    // The probe answers OPTIONS with its normal body, while the pre-flight rows further down
    // expect an empty one.
    QTest::newRow("probe, OPTIONS") << bare("OPTIONS", "/x/server_status") << 200 << QByteArray("server ok");
    QTest::newRow("probe, query ignored")
        << postRequest("/x/server_status?probe=1", {}) << 200 << QByteArray("server ok");
    QTest::newRow("probe, method in lower case") << bare("post", "/x/server_status") << 200 << QByteArray("server ok");
    QTest::newRow("GET") << bare("GET", "/x/server_status") << 406 << QByteArray();
    // Swaps the four bytes of "POST" for "PUT" and leaves path and body valid, so that only the
    // method can cause the refusal.
    QTest::newRow("PUT of a start call")
        << QByteArray(postRequest("/T1/transaction_start", payment)).replace(0, 4, "PUT") << 406 << QByteArray();
    // A path needs exactly two segments. For the probe the first may be anything, such as "x"
    // above.
    QTest::newRow("one segment") << postRequest("/server_status", {}) << 406 << QByteArray();
    QTest::newRow("no segment") << postRequest("/", {}) << 406 << QByteArray();
    QTest::newRow("three segments") << postRequest("/a/b/server_status", {}) << 406 << QByteArray();
    QTest::newRow("trailing slash") << postRequest("/T1/transaction_start/", payment) << 406 << QByteArray();
    QTest::newRow("unknown operation") << postRequest("/T1/transaction_cancel", payment) << 406 << QByteArray();

    // Pre-flight calls of the browser.
    QTest::newRow("OPTIONS start") << bare("OPTIONS", "/anything/transaction_start") << 200 << QByteArray();
    QTest::newRow("OPTIONS status") << bare("OPTIONS", "/T1/transaction_status") << 200 << QByteArray();
    QTest::newRow("OPTIONS basket") << bare("OPTIONS", "/customer_display/updateBasket") << 200 << QByteArray();
    // The first segment matters for baskets even in a pre-flight call, whereas
    // "/anything/transaction_start" is accepted without such a terminal.
    QTest::newRow("OPTIONS basket, other first segment")
        << bare("OPTIONS", "/shop/updateBasket") << 406 << QByteArray();

    // Start and status calls: a body with a declared length, decoded one character per byte.
    QTest::newRow("start, no declared length") << bare("POST", "/T1/transaction_start") << 406 << QByteArray();
    QTest::newRow("start, length 0") << bare("POST", "/T1/transaction_start", "Content-Length: 0\r\n") << 406
                                     << QByteArray();
    // Only the header is sent: the answer must come without waiting for a body.
    QTest::newRow("start, chunked") << bare("POST", "/T1/transaction_start", "Transfer-Encoding: chunked\r\n") << 406
                                    << QByteArray();
    QTest::newRow("status, chunked") << bare("POST", "/T1/transaction_status", "Transfer-Encoding: chunked\r\n") << 406
                                     << QByteArray();
    QTest::newRow("start, not JSON") << postRequest("/T1/transaction_start", "id=P1&price=1250") << 406 << QByteArray();
    // The payment inside is valid; only the array around it makes the call unacceptable.
    QTest::newRow("start, JSON array") << postRequest("/T1/transaction_start", "[" + payment + "]") << 406
                                       << QByteArray();
    QTest::newRow("start, no type") << postRequest("/T1/transaction_start", R"({"id":"P1","price":1250})") << 406
                                    << QByteArray();
    // A readable call with a bad value gets 200 and an error in the body, unlike the missing type
    // above, which gets 406. Zero is just below the allowed range.
    QTest::newRow("start, payment of 0") << postRequest("/T1/transaction_start",
                                                        R"({"id":"P1","price":0,"type":"payment"})")
                                         << 200
                                         << QByteArray(R"({"id":"P1","status":"error","message":"The amount must be )"
                                                       R"(between 1 and 2147483647 cents."})");
    QTest::newRow("start, unknown device")
        << postRequest("/NOPE/transaction_start", payment) << 200
        << QByteArray(R"({"id":"P1","status":"error","message":"Terminal not found. Please create one."})");
    // The device is the path's, whatever the body says: T1 exists, "NOPE" does not.
    QTest::newRow("start, body names another device")
        << postRequest("/T1/transaction_start", R"({"id":"P2","terminalId":"NOPE","price":100,"type":"payment"})")
        << 200 << QByteArray(R"({"id":"P2","status":"success","message":""})");
    // "Ä" is the two bytes C3 84; read one character per byte they become "Ã" and U+0084, which the
    // answer writes in UTF-8.
    QTest::newRow("start, non-ASCII id")
        << postRequest("/NOPE/transaction_start", "{\"id\":\"\xc3\x84"
                                                  "1\",\"price\":100,\"type\":\"payment\"}")
        << 200
        << QByteArray("{\"id\":\"\xc3\x83\xc2\x84"
                      "1\",\"status\":\"error\",\"message\":\"Terminal not found. Please create one.\"}");
    // An unknown transaction is still answered with the full set of members, filled with defaults
    // such as transactionId 0 and canPrint true.
    QTest::newRow("status, unknown id")
        << postRequest("/T1/transaction_status", R"({"id":"Q9","type":"payment"})") << 200
        << QByteArray(R"({"id":"Q9","status":"error","transactionId":0,"message":"Transaction not found",)"
                      R"("kasseDruck":false,"canPrint":true,"drucktext":"","drucktext2":"","haendlerbeleg":""})");
    QTest::newRow("status, payment without id")
        << postRequest("/T1/transaction_status", R"({"type":"payment"})") << 406 << QByteArray();

    // Basket calls: the action decides the display state; anything the display cannot show is refused.
    for (const char* action : {"updateBasket", "cancelPayment", "finishOrder", "newOrder", "startPayment"})
        QTest::addRow("basket, %s", action)
            << postRequest("/customer_display/updateBasket", basket(action)) << 200 << QByteArray();
    QTest::newRow("basket, unknown action")
        << postRequest("/customer_display/updateBasket", basket("foo")) << 406 << QByteArray();
    // Built by hand because basket() always writes an action.
    QTest::newRow("basket, no action") << postRequest("/customer_display/updateBasket",
                                                      R"({"payload":)" + skeletonPayload + "}")
                                       << 406 << QByteArray();
    QTest::newRow("basket, no payload") << postRequest("/customer_display/updateBasket", R"({"action":"newOrder"})")
                                        << 406 << QByteArray();
    // The same text as skeletonPayload, less its "store" member.
    QTest::newRow("basket, payload without store")
        << postRequest("/customer_display/updateBasket",
                       R"({"action":"newOrder","payload":{"basket":{"loyaltySystem":{"points":{}}},"order":{"amount":)"
                       R"({"includes":{"shipping":{},"tip":{},"donation":{},"paymentFee":{}}}}}})")
        << 406 << QByteArray();
    // C3 announces a two-byte character, but "(" cannot be its second byte. The JSON is otherwise
    // intact. The replacement relies on skeletonPayload containing "store":{} in exactly this
    // spelling; otherwise a valid basket would be sent.
    QTest::newRow("basket, malformed UTF-8")
        << postRequest("/customer_display/updateBasket",
                       QByteArray(basket("newOrder")).replace(R"("store":{})", "\"store\":{\"name\":\"\xc3(\"}"))
        << 406 << QByteArray();
    QTest::newRow("basket, other first segment")
        << postRequest("/shop/updateBasket", basket("newOrder")) << 406 << QByteArray();
    // Unlike start and status calls, a basket call needs no declared length.
    const QByteArray chunk = basket("newOrder");
    // The whole body travels as one chunk: its size in hexadecimal (200 bytes would be "c8"), the
    // data, then the chunk of size 0 that ends the message.
    QTest::newRow("basket, chunked") << bare("POST", "/customer_display/updateBasket",
                                             "Transfer-Encoding: chunked\r\n") +
                                            QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n0\r\n\r\n"
                                     << 200 << QByteArray();
}

void HttpRoutingTest::call()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    QFETCH(QByteArray, body);

    const HttpAnswer answer = exchange(_app.port(), request);
    // QCOMPARE leaves the function on a mismatch, so a wrong status is reported before body and
    // headers are looked at.
    QCOMPARE(answer.status, status);
    // Compared byte for byte, so member order and spacing in the JSON answers count.
    QCOMPARE(answer.body, body);
    // Refusals too: a browser that cannot read the answer's origin headers reports a network error instead.
    QCOMPARE(answer.header("Server"), QByteArray("KxStoreApp v1.2.5 build 60"));
    QCOMPARE(answer.header("Access-Control-Allow-Origin"), QByteArray("*"));
    QCOMPARE(answer.header("Access-Control-Allow-Methods"), QByteArray("POST, OPTIONS"));
    QCOMPARE(answer.header("Access-Control-Allow-Headers"), QByteArray("Content-Type, *"));
    // The same type is expected for the plain text "server ok" and for empty answers.
    QCOMPARE(answer.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
}

void HttpRoutingTest::portTaken_appRunsOnWithoutHttp()
{
    QTcpServer holder;
    // Port 0 lets the system choose a free one. The holder listens on all IPv4 addresses and must
    // live to the end of the test, or the port would become free again.
    QVERIFY(holder.listen(QHostAddress::AnyIPv4, 0));
    RunningApp app;
    // The preference names the holder's port instead of app.port(), which forces the collision.
    QVERIFY(writeFile(app.path("config/kx_storeapp/preferences.json"),
                      "{\"http_port\": " + QByteArray::number(holder.serverPort()) + "}"));
    // HTTP never comes up here, so the sign to wait for is the failed bind in the log.
    QVERIFY2(app.launch(), qPrintable(app.lastError()));
    QVERIFY(app.waitForLog("HttpService: startListening(): ServerSocket.bind().onError(): "));
    // Still serving its event loop: a second start hands its arguments over.
    auto second = app.launchAnother({QStringLiteral("probe")});
    // The second process must end by itself; its argument then shows up in the first one's log as
    // "[probe]".
    QVERIFY(second->waitForFinished(5000));
    QCOMPARE(second->exitCode(), 0);
    QVERIFY(app.waitForLog("main: onSecondWindow: [probe]"));
    // Checked last, so it also covers the time after the handover.
    QCOMPARE(app.process().state(), QProcess::Running);
}

// The test needs an event loop but no window system. The .moc include below is required because
// the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(HttpRoutingTest)
#include "HttpRoutingTest.moc"
