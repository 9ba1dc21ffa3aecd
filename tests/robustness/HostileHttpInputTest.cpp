// Hostile input on the POS's HTTP port of the real application. Each row states what the connection
// must answer: a request the parser cannot take is refused with 406 and the connection is closed; a
// request that parses but cannot be served is answered 406 and the connection stays usable. After
// every row a normal liveness probe must be answered and the resident memory must stay bounded.

#include "RobustnessSupport.h"

#include <QTest>

using namespace robustness;

namespace {
// Growth of the resident memory over the fresh application that the whole catalogue may cause. The
// largest legitimate buffers are a 1 MiB body, its Latin-1 to UTF-8 copy and its JSON tree.
constexpr qint64 catalogueGrowthKiB = 48 * 1024;

// The head carries no Content-Length and ends in its blank line. Rows that add header fields cut
// that line off with chopped(2) and append their own, so the last two bytes must stay CRLF.
const QByteArray liveness = "POST /x/server_status HTTP/1.1\r\nHost: till\r\n\r\n";
const QByteArray startBody = R"({"id":"R1","price":500,"type":"payment"})";
// Stops before the blank line, which chunked supplies. Rows about broken chunks need this call
// because a chunked start call is refused on its head and would never reach the chunk parsing.
const QByteArray basketHead = "POST /customer_display/updateBasket HTTP/1.1\r\nHost: till\r\n";
const QByteArray chunked = "Transfer-Encoding: chunked\r\n\r\n";
constexpr qsizetype MiB = 1024 * 1024;

// A literal that may hold NUL bytes.
template <std::size_t N> QByteArray bytes(const char (&text)[N])
{
    return QByteArray(text, static_cast<qsizetype>(N - 1));
}

QByteArray nested(const QByteArray& open, const QByteArray& inner, const QByteArray& close, int depth)
{
    // nested("[", "", "]", 3) gives [[[]]]. The text is built without recursion, so the depth
    // costs the test itself no stack.
    return open.repeated(depth) + inner + close.repeated(depth);
}

QByteArray basket(const QByteArray& payload, const QByteArray& action = "\"updateBasket\"")
{
    // The action goes in as raw JSON, so the caller supplies the quotes. That lets rows place
    // bytes in it that a JSON writer would not produce.
    return R"({"action":)" + action + R"(,"payload":)" + payload + "}";
}

// Holds the same objects as the row with numbers beyond every range, which is answered 200, but
// without values, so the action is the odd part in the rows that use it.
const QByteArray skeletonPayload =
    R"({"basket":{"loyaltySystem":{"points":{}}},"order":{"amount":{"includes":{"shipping":{},"tip":{},"donation":{},"paymentFee":{}}}},"store":{}})";

QString statusList(const QList<HttpAnswer>& answers)
{
    QStringList statuses;
    for (const HttpAnswer& answer : answers)
        statuses << QString::number(answer.status);
    return QLatin1Char('[') + statuses.join(QLatin1Char(',')) + QLatin1Char(']');
}
} // namespace

// Qt Test runs the slots in the order they are declared, all against one application process.
// Whatever a row leaves behind in it is carried into the next rows, and memory is measured against
// a single baseline, so small losses add up until they show.
class HostileHttpInputTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test finds this by the _data suffix and runs hostileInput once for each row added here.
    void hostileInput_data();
    void hostileInput();
    void answersNobodyReads_stopTheReadingInsteadOfPilingUp();
    void cleanupTestCase();

private:
    // A failed check returns from this method only, not from its caller, so it has to be the
    // caller's last step.
    void checkMemory(const char* after);

    std::unique_ptr<RunningApp> _app;
    qint64 _baselineKiB = 0;
    // Only reported at the end; the bound is checked against the current value.
    qint64 _peakKiB = 0;
};

void HostileHttpInputTest::initTestCase()
{
    _app = std::make_unique<RunningApp>();
    QVERIFY(prepare(*_app));
    QVERIFY2(_app->start(), qPrintable(_app->lastError()));
    // A legitimate large request first, so that the baseline includes what normal work allocates.
    QCOMPARE(askOnce(_app->port(), postRequest("/T1/transaction_start", QByteArray(MiB - 2, ' ') + "{}"))->status, 406);
    QVERIFY(answersLiveness(_app->port()));
    _baselineKiB = residentKiB(_app->pid());
    _peakKiB = _baselineKiB;
    QVERIFY(_baselineKiB > 0);
}

void HostileHttpInputTest::checkMemory(const char* after)
{
    const qint64 resident = residentKiB(_app->pid());
    _peakKiB = std::max(_peakKiB, resident);
    // Growth counts from the baseline, not from the previous row. With 60000 KiB at the start,
    // 109151 KiB still passes and 109152 KiB fails.
    QVERIFY2(resident - _baselineKiB < catalogueGrowthKiB,
             qPrintable(QStringLiteral("after %1: %2 KiB resident, %3 KiB at the start")
                            .arg(QString::fromLatin1(after))
                            .arg(resident)
                            .arg(_baselineKiB)));
}

void HostileHttpInputTest::hostileInput_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<bool>("halfClose");      // the client shuts down its sending side after the request
    QTest::addColumn<QList<int>>("statuses"); // the answers, in order
    QTest::addColumn<bool>("closes");         // the server ends the connection after them
    QTest::addColumn<QByteArray>("lastBody"); // contained in the last answer's body

    const QList<int> refused{406};
    auto refusedAndClosed = [&](const char* name, const QByteArray& request) {
        QTest::newRow(name) << request << false << refused << true << QByteArray();
    };
    auto refusedKeptOpen = [&](const char* name, const QByteArray& request) {
        QTest::newRow(name) << request << false << refused << false << QByteArray();
    };

    // The request line.
    refusedAndClosed("request line: not HTTP", "HELLO\r\n\r\n");
    refusedAndClosed("request line: empty lines only", "\r\n\r\n");
    refusedAndClosed("request line: no version", "POST /x/server_status\r\n\r\n");
    refusedAndClosed("request line: HTTP/2.0", "POST /x/server_status HTTP/2.0\r\nHost: till\r\n\r\n");
    refusedAndClosed("request line: two spaces", "POST  /x/server_status HTTP/1.1\r\n\r\n");
    refusedAndClosed("request line: bare LF line ends", "POST /x/server_status HTTP/1.1\nHost: till\n\n");
    refusedAndClosed("request line: control byte in the method", "PO\x01ST /x/server_status HTTP/1.1\r\n\r\n");
    refusedAndClosed("request line: NUL in the target", bytes("POST /x/server\0status HTTP/1.1\r\n\r\n"));
    refusedAndClosed("request line: 100 KB target",
                     "POST /" + QByteArray(100'000, 'a') + "/server_status HTTP/1.1\r\n\r\n");
    QTest::newRow("method: lowercase post is served")
        << QByteArray("post /x/server_status HTTP/1.1\r\nHost: till\r\n\r\n") << false << QList<int>{200} << false
        << QByteArray("server ok");
    refusedKeptOpen("method: lowercase get", "get /x/server_status HTTP/1.1\r\nHost: till\r\n\r\n");
    refusedKeptOpen("method: unknown", "BREW /x/server_status HTTP/1.1\r\nHost: till\r\n\r\n");
    refusedKeptOpen("target: asterisk", "OPTIONS * HTTP/1.1\r\nHost: till\r\n\r\n");
    refusedKeptOpen("target: absolute form", "POST http://till/x/server_status HTTP/1.1\r\nHost: till\r\n\r\n");
    QTest::newRow("target: device id of a percent-encoded NUL and invalid UTF-8")
        << postRequest("/%00%ff/transaction_status", R"({"id":"R1","type":"payment"})") << false << QList<int>{200}
        << false << QByteArray(R"("status":"error")");

    // Header fields and declared lengths.
    refusedAndClosed("headers: 4000 fields (32 KB)",
                     liveness.chopped(2) + QByteArray("X-A: b\r\n").repeated(4000) + "\r\n");
    refusedAndClosed("headers: one 20 KB value", liveness.chopped(2) + "X-A: " + QByteArray(20'000, 'v') + "\r\n\r\n");
    refusedAndClosed("headers: line without colon", liveness.chopped(2) + "Hello\r\n\r\n");
    refusedAndClosed("headers: space in a name", liveness.chopped(2) + "Content Length: 0\r\n\r\n");
    refusedAndClosed("headers: NUL in a value", liveness.chopped(2) + bytes("X-A: a\0b\r\n\r\n"));
    refusedAndClosed("headers: two different Content-Length",
                     liveness.chopped(2) + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nab");
    refusedAndClosed("headers: negative Content-Length", liveness.chopped(2) + "Content-Length: -1\r\n\r\n");
    refusedAndClosed("headers: Content-Length beyond 64 bits",
                     liveness.chopped(2) + "Content-Length: 99999999999999999999999\r\n\r\n");
    refusedAndClosed("headers: Content-Length and chunked",
                     liveness.chopped(2) + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n");
    refusedAndClosed("length: 1 GiB declared",
                     "POST /T1/transaction_start HTTP/1.1\r\nHost: till\r\nContent-Length: 1073741824\r\n\r\n{");
    refusedAndClosed(
        "length: 1 GiB declared and 4 MiB of it sent",
        "POST /customer_display/updateBasket HTTP/1.1\r\nHost: till\r\nContent-Length: 1073741824\r\n\r\n" +
            QByteArray(4 * MiB, ' '));
    refusedAndClosed(
        "length: 1 GiB declared with Expect: 100-continue",
        "POST /x/server_status HTTP/1.1\r\nHost: till\r\nExpect: 100-continue\r\nContent-Length: 1073741824\r\n\r\n");
    refusedAndClosed("length: one byte over 1 MiB",
                     postRequest("/customer_display/updateBasket", QByteArray(MiB + 1, ' ')));
    refusedAndClosed("length: start call without Content-Length",
                     "POST /T1/transaction_start HTTP/1.1\r\nHost: till\r\n\r\n");
    refusedAndClosed("length: status call with Content-Length 0", postRequest("/T1/transaction_status", ""));
    refusedAndClosed("length: chunked start call, refused before its body",
                     "POST /T1/transaction_start HTTP/1.1\r\nHost: till\r\n" + chunked + "5\r\n{\"id\"\r\n");
    refusedKeptOpen("length: exactly 1 MiB, read and found invalid",
                    postRequest("/T1/transaction_start", QByteArray(MiB - 2, ' ') + "{}"));

    // Chunked bodies.
    refusedAndClosed("chunked: size not hexadecimal", basketHead + chunked + "zz\r\n");
    refusedAndClosed("chunked: negative size", basketHead + chunked + "-5\r\nabc\r\n0\r\n\r\n");
    refusedAndClosed("chunked: size beyond 64 bits", basketHead + chunked + "fffffffffffffffffffff\r\n");
    refusedAndClosed("chunked: one chunk over 1 MiB", basketHead + chunked + "100001\r\n");
    refusedAndClosed("chunked: two chunks together over 1 MiB",
                     basketHead + chunked + QByteArray("80000\r\n" + QByteArray(0x80000, ' ') + "\r\n").repeated(2) +
                         "1\r\n ");
    refusedAndClosed("chunked: more data than the size", basketHead + chunked + "2\r\nabcdef\r\n0\r\n\r\n");
    refusedAndClosed("chunked: 1 MiB chunk extension", liveness.chopped(2) + chunked + "2;" + QByteArray(MiB, 'e'));
    refusedAndClosed("chunked: 1 MiB of trailer fields",
                     liveness.chopped(2) + chunked + "0\r\n" + QByteArray("X-A: b\r\n").repeated(MiB / 8));

    // Bodies.
    refusedKeptOpen("body: start call not JSON", postRequest("/T1/transaction_start", "{\"id\":"));
    refusedKeptOpen("body: start call with NUL bytes",
                    postRequest("/T1/transaction_start", bytes("{\"id\":\"R\0\",\"price\":5,\0\"type\":\"payment\"}")));
    refusedKeptOpen("body: start call nested 100 000 levels",
                    postRequest("/T1/transaction_start", nested("[", "", "]", 100'000)));
    refusedKeptOpen("body: status call of 100 000 nested objects",
                    postRequest("/T1/transaction_status", nested(R"({"id":)", "1", "}", 100'000)));
    refusedKeptOpen("body: basket payload nested 100 000 levels",
                    postRequest("/customer_display/updateBasket", basket(nested(R"({"store":)", "{}", "}", 100'000))));
    refusedKeptOpen("body: basket with invalid UTF-8",
                    postRequest("/customer_display/updateBasket", basket(skeletonPayload, "\"\xff\xfe\"")));
    refusedKeptOpen("body: basket with a UTF-8-encoded surrogate",
                    postRequest("/customer_display/updateBasket", basket(skeletonPayload, "\"\xed\xa0\x80\"")));
    refusedKeptOpen("body: price 1e400",
                    postRequest("/T1/transaction_start", R"({"id":"R1","price":1e400,"type":"payment"})"));
    // Read as no amount: answered with the reason, and nothing is queued.
    QTest::newRow("body: price 2^64") << postRequest("/T1/transaction_start",
                                                     R"({"id":"R1","price":18446744073709551616,"type":"payment"})")
                                      << false << QList<int>{200} << false << QByteArray(R"("status":"error")");
    refusedKeptOpen("body: members of the wrong types",
                    postRequest("/T1/transaction_start", R"({"id":[1],"price":{"x":1},"type":5,"cashPoint":"x"})"));
    refusedKeptOpen("body: status id an object",
                    postRequest("/T1/transaction_status", R"({"id":{"a":1},"type":"payment"})"));
    QTest::newRow("body: price -2^63 read exactly, unknown device")
        << postRequest("/T1/transaction_start", R"({"id":"R1","price":-9223372036854775808,"type":"payment"})") << false
        << QList<int>{200} << false << QByteArray(R"("status":"error")");
    QTest::newRow("body: start bytes that are not UTF-8 read one character each")
        << postRequest("/T1/transaction_start", "{\"id\":\"R\xff\xfe\",\"price\":5,\"type\":\"payment\"}") << false
        << QList<int>{200} << false << QByteArray("\"id\":\"R\xc3\xbf\xc3\xbe\"");
    QTest::newRow("body: basket numbers beyond every range")
        << postRequest(
               "/customer_display/updateBasket",
               basket(R"({"basket":{"amount":1e308,"quantity":-1e308,"models":[{"quantity":18446744073709551616,)"
                      R"("amount":-9223372036854775809,"article":{"amount":"1e999"}}],"loyaltySystem":{"points":)"
                      R"({"overall":1e300}}},"order":{"amount":{"value":-1.7e308,"includes":{"shipping":{},"tip":{},)"
                      R"("donation":{},"paymentFee":{}}}},"store":{}})"))
        << false << QList<int>{200} << false << QByteArray();

    // Pipelined requests.
    QTest::newRow("pipelined: good, unroutable, good")
        << liveness + "GET /x/server_status HTTP/1.1\r\nHost: till\r\n\r\n" + liveness << false
        << QList<int>{200, 406, 200} << false << QByteArray("server ok");
    QTest::newRow("pipelined: good, broken, good (not read)")
        << liveness + "HELLO\r\n\r\n" + liveness << false << QList<int>{200, 406} << true << QByteArray();
    QTest::newRow("pipelined: good, 1 GiB declared, good (not read)")
        << liveness + "POST /x/server_status HTTP/1.1\r\nContent-Length: 1073741824\r\n\r\n" + liveness << false
        << QList<int>{200, 406} << true << QByteArray();
    QTest::newRow("pipelined: 500 liveness probes in one write")
        << liveness.repeated(500) << false << QList<int>(500, 200) << false << QByteArray("server ok");

    // Half-closed connections.
    QTest::newRow("half-closed: after a complete request")
        << liveness << true << QList<int>{200} << true << QByteArray("server ok");
    QTest::newRow("half-closed: after two pipelined requests")
        << liveness + postRequest("/T1/transaction_status", R"({"type":"reprint"})") << true << QList<int>{200, 200}
        << true << QByteArray();
    QTest::newRow("half-closed: before anything") << QByteArray() << true << QList<int>{} << true << QByteArray();
    QTest::newRow("half-closed: in the header")
        << QByteArray("POST /x/serv") << true << QList<int>{} << true << QByteArray();
    QTest::newRow("half-closed: in a declared body")
        << QByteArray("POST /T1/transaction_start HTTP/1.1\r\nContent-Length: 100\r\n\r\n{\"id\"") << true
        << QList<int>{} << true << QByteArray();
    QTest::newRow("half-closed: in a chunked body")
        << basketHead + chunked + "5\r\n{\"a\":" << true << QList<int>{} << true << QByteArray();
    QTest::newRow("half-closed: after a broken request line")
        << QByteArray("HELLO\r\n\r\n") << true << refused << true << QByteArray();
}

void HostileHttpInputTest::hostileInput()
{
    QFETCH(QByteArray, request);
    QFETCH(bool, halfClose);
    QFETCH(QList<int>, statuses);
    QFETCH(bool, closes);
    QFETCH(QByteArray, lastBody);

    RawClient client(_app->port());
    QVERIFY(client.connected());
    // Whether all of it is taken depends on when the server stops reading; the answer is what counts.
    client.sendSome(request, 5000);
    if (halfClose)
        client.shutdownWrite();
    // Where a close is expected, the wait lasts until it comes, 10 seconds at most. Otherwise 300
    // ms of silence after the last expected answer shows that no extra one follows.
    const Received received = client.receive(static_cast<int>(statuses.size()), 10000, closes ? 10000 : 300);

    QList<int> got;
    for (const HttpAnswer& answer : received.answers)
        got << answer.status;
    QVERIFY2(got == statuses, qPrintable(QStringLiteral("answers %1").arg(statusList(received.answers))));
    QCOMPARE(received.closed, closes);
    // Calling last() is fine here: rows with a body text expect at least one answer, and the
    // comparison above has already returned if it is missing.
    if (!lastBody.isEmpty())
        QVERIFY2(received.answers.last().body.contains(lastBody), received.answers.last().body.constData());
    // After a half-close the client has ended its side already, so the header is not demanded
    // there.
    if (closes && !halfClose && !received.answers.isEmpty())
        QVERIFY(received.answers.last().head.contains("\r\nconnection: close\r\n"));

    if (!closes) {
        // The connection still serves the next request.
        QVERIFY(client.send(livenessProbe));
        const Received next = client.receive(1, 5000, 0);
        QCOMPARE(next.answers.size(), 1);
        QCOMPARE(next.answers.first().body, QByteArray("server ok"));
    }
    // A new connection this time: the application must also still accept others.
    QVERIFY(answersLiveness(_app->port()));
    // Must precede checkMemory, since the -1 read for a process that is gone would pass the memory
    // bound.
    QVERIFY(_app->running());
    checkMemory(QTest::currentDataTag());
}

// A client that pipelines requests and never reads the answers: the application stops reading from
// it once some answers wait, instead of buffering answers for everything the client manages to send.
void HostileHttpInputTest::answersNobodyReads_stopTheReadingInsteadOfPilingUp()
{
    const qint64 before = residentKiB(_app->pid());
    RawClient flooder(_app->port(), 3000, 4096);
    QVERIFY(flooder.connected());
    const QByteArray batch = liveness.repeated(2000);
    const qsizetype most = 64 * MiB;
    qsizetype sent = 0;
    QElapsedTimer timer;
    timer.start();
    while (sent < most && timer.elapsed() < 20000) {
        // The kernel reports room to send only once a third of its buffer is free, which can take
        // seconds while the application works through the requests; a stop is a long silence.
        const qsizetype taken = flooder.sendSome(batch, 5000);
        sent += taken;
        if (taken < batch.size())
            break;
    }
    const qint64 during = residentKiB(_app->pid());
    qInfo("flood of unread answers: %lld KiB of requests taken, resident %lld -> %lld KiB",
          static_cast<long long>(sent / 1024), before, during);
    QVERIFY2(sent < most, "the application read 64 MiB of requests whose answers nobody took");
    QVERIFY2(during - before < 48 * 1024, qPrintable(QStringLiteral("%1 KiB more resident").arg(during - before)));

    // Reading again lets the application go on with the requests it has not answered yet.
    const Received some = flooder.receive(3000, 20000, 0);
    QVERIFY(some.answers.size() >= 3000);
    for (const HttpAnswer& answer : some.answers)
        QCOMPARE(answer.body, QByteArray("server ok"));
    flooder.close();
    QVERIFY(answersLiveness(_app->port()));
}

void HostileHttpInputTest::cleanupTestCase()
{
    // Qt Test calls this even when initTestCase has failed.
    if (!_app)
        return;
    qInfo("resident memory: %lld KiB at the start, %lld KiB at the highest after a row, %lld KiB at the end",
          _baselineKiB, _peakKiB, residentKiB(_app->pid()));
    QVERIFY(_app->running());
}

// Runs without a GUI application object, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(HostileHttpInputTest)
#include "HostileHttpInputTest.moc"
