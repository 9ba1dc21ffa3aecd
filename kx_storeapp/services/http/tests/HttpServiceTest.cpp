/*
 * Sends real HTTP requests over loopback connections to an HttpService and checks the answers,
 * what reached the handlers and what was stored in the settings. A new service on a free port is
 * set up before each test, with handlers that record their calls, so a test can tell an answered
 * call from one that also got through to the transaction queue or the customer display. Service
 * and clients mostly share one thread, so a test has to run the event loop while it waits, or the
 * service cannot answer. The test with very large answers puts its blocking client on threads of
 * its own instead.
 */
#include "services/http/HttpService.h"
#include "entities/transaction/TransactionStartRequest.h"
#include "entities/transaction/TransactionStartResponse.h"
#include "entities/transaction/TransactionStatusRequest.h"
#include "entities/transaction/TransactionStatusResponse.h"
#include "kx_json/kx_json.h"
#include "kx_storage_repository/KxStorageRepository.h"
#include "kx_storage_repository/PreferencesKeyValueStore.h"
#include "kxstore_common/customer_display_payloads/CustomerDisplayMessage.h"
#include "support/HttpWire.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

#ifdef Q_OS_UNIX
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {
// The service runs on this thread's event loop, so the client only ever waits by running that loop.
QList<HttpAnswer> exchangeHere(quint16 port, const QByteArray& request, int count = 1, int timeoutMs = 5000)
{
    return exchangeAll(port, request, count, timeoutMs, HttpWait::RunningEventLoop);
}
} // namespace

// Qt Test uses one object for the whole run and calls init() and cleanup() around each test
// function and, where there is a _data function, around each of its rows. Rows therefore share
// neither service nor settings.
class HttpServiceTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void routing_data();
    void routing();
    void everyAnswerCarriesTheCrossOriginHeaders();
    void startCall_usesThePathsDeviceAndReadsBytesAsLatin1();
    void statusCalls_askWhatTheirOwnPathAndBodySay();
    void basketCall_sendsTheStateForTheAction_data();
    void basketCall_sendsTheStateForTheAction();
    void basketCall_refusesBrokenPayloads_data();
    void basketCall_refusesBrokenPayloads();
    void keepAliveAndPipelinedRequests_areAnsweredInOrder();
    void expectContinue_isAnsweredAtTheHeader_data();
    void expectContinue_isAnsweredAtTheHeader();
    void everyAnsweredCall_notifiesTheListeners();
    void lastPosCall_timeAndOriginOfTheLastAnsweredCall_data();
    void lastPosCall_timeAndOriginOfTheLastAnsweredCall();
    void heldTransactionCalls_waitInOrderWhileOthersAreAnswered();
    void largeAnswers_arriveWholeAndInOrder();
    void oversizedOrEndlessInput_isRefusedWithoutBuffering_data();
    void oversizedOrEndlessInput_isRefusedWithoutBuffering();
    void idleConnection_isClosed();
    void connectionLimit_furtherClientsWaitUntilOneCloses();
    void portChange_movesARunningServer();
    void portChange_toATakenPort_keepsTheOldOne_data();
    void portChange_toATakenPort_keepsTheOldOne();
    void portInUse_leavesTheServiceStopped();
    void reach_thisComputerOnlyUntilOthersAreAccepted();

private:
    // Declared in the order they are built on each other. Members are destroyed in reverse, so the
    // service goes before the storage it holds a reference to.
    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<PreferencesKeyValueStore> _preferences;
    std::unique_ptr<KxStorageRepository> _storage;
    std::unique_ptr<HttpService> _service;
    // What the handlers received, in the order of the calls. A list that stays empty shows that a
    // request was refused before it got to its handler.
    std::vector<TransactionStartRequest> _started;
    std::vector<TransactionStatusRequest> _asked;
    std::vector<CustomerDisplayMessage> _sent;
    // The port init() chose. It stays the same when a test moves the service, and then stands for
    // the old port.
    quint16 _port = 0;
};

// Builds everything from the temporary directory upwards, so no setting survives from an earlier
// test. If the service cannot listen, the QVERIFY at the end fails here and not in some later
// exchange.
void HttpServiceTest::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    _preferences = std::make_unique<PreferencesKeyValueStore>(_dir->filePath(QStringLiteral("preferences.json")));
    _storage = std::make_unique<KxStorageRepository>(*_preferences);
    // The service takes its port from the setting, so the port has to be chosen and stored before
    // startListening().
    _port = freePort();
    (void)_storage->setInt(QStringLiteral("http_port"), _port);
    // The object outlives the test, so calls recorded by the previous one would otherwise be
    // counted in this one.
    _started.clear();
    _asked.clear();
    _sent.clear();
    HttpService::Handlers handlers{[this](const TransactionStartRequest& request) {
                                       _started.push_back(request);
                                       // One device id is refused, so that a test can see a
                                       // handler's error travel back as an ordinary 200 answer
                                       // with the error in its JSON.
                                       return request.terminalId == "unknown"
                                                  ? TransactionStartResponse::error(request.id, "Device not found")
                                                  : TransactionStartResponse::success(request.id);
                                   },
                                   [this](const TransactionStatusRequest& request) {
                                       _asked.push_back(request);
                                       return TransactionStatusResponse::pending(request).toJson().dump();
                                   },
                                   [this](const CustomerDisplayMessage& message) { _sent.push_back(message); }};
    _service = std::make_unique<HttpService>(*_storage, handlers);
    HttpConnection::Limits limits;
    // Short enough for the test of an idle connection to end soon, yet longer than the 300 ms
    // pauses in which other tests wait for nothing to happen. Tests that need more time raise it.
    limits.idleMs = 500;
    _service->setConnectionLimits(limits);
    _service->startListening();
    QVERIFY(_service->isRunning());
}

// The service refers to the storage, which the next init() replaces, so it must be gone by then.
void HttpServiceTest::cleanup()
{
    _service.reset();
}

void HttpServiceTest::routing_data()
{
    // Each row gives the raw request and the expected status and body. What the service does not
    // accept is answered with 406 and no body, whatever the reason.
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    const QByteArray startBody = R"({"id":"A1","price":1250,"type":"payment","cashPoint":1})";
    const QByteArray statusBody = R"({"id":"A1","type":"payment"})";
    QTest::newRow("GET liveness") << QByteArray("GET /x/server_status HTTP/1.1\r\nHost: h\r\n\r\n") << 406
                                  << QByteArray();
    QTest::newRow("POST liveness") << postRequest("/x/server_status", "") << 200 << QByteArray("server ok");
    QTest::newRow("lowercase method") << httpRequest("post", "/x/server_status", "") << 200 << QByteArray("server ok");
    QTest::newRow("OPTIONS liveness") << httpRequest("OPTIONS", "/x/server_status", "") << 200
                                      << QByteArray("server ok");
    QTest::newRow("liveness with query") << postRequest("/x/server_status?a=1", "") << 200 << QByteArray("server ok");
    // A call needs exactly two path segments, first a device and then the operation. This row
    // lacks the first, and the trailing slash of the next one is not ignored either.
    QTest::newRow("one segment") << postRequest("/server_status", "") << 406 << QByteArray();
    QTest::newRow("trailing slash") << postRequest("/T1/transaction_start/", startBody) << 406 << QByteArray();
    QTest::newRow("unknown operation") << postRequest("/T1/transaction_cancel", startBody) << 406 << QByteArray();
    QTest::newRow("DELETE") << httpRequest("DELETE", "/T1/transaction_start", startBody) << 406 << QByteArray();
    QTest::newRow("start without body") << postRequest("/T1/transaction_start", "") << 406 << QByteArray();
    // The chunk framing is in order: 9 bytes are announced, {"id":"A" is 9 bytes long, and the
    // chunk of size 0 ends the body. The call is refused for being chunked, which the header
    // already tells; expectContinue_isAnsweredAtTheHeader_data() has the same request stopped
    // there.
    QTest::newRow("start chunked")
        << QByteArray("POST /T1/transaction_start HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n"
                      "9\r\n{\"id\":\"A\"\r\n0\r\n\r\n")
        << 406 << QByteArray();
    // The pre-flight of the three calls gets an empty body, while OPTIONS on the liveness probe
    // above is answered like a POST. The device is not looked at: "anything" will do.
    QTest::newRow("start options") << httpRequest("OPTIONS", "/anything/transaction_start", "") << 200 << QByteArray();
    QTest::newRow("status options") << httpRequest("OPTIONS", "/T1/transaction_status", "") << 200 << QByteArray();
    QTest::newRow("basket options") << httpRequest("OPTIONS", "/customer_display/updateBasket", "") << 200
                                    << QByteArray();
    QTest::newRow("start valid") << postRequest("/T1/transaction_start", startBody) << 200
                                 << QByteArray(R"({"id":"A1","status":"success","message":""})");
    QTest::newRow("start for an unknown device answers 200 with the error")
        << postRequest("/unknown/transaction_start", startBody) << 200
        << QByteArray(R"({"id":"A1","status":"error","message":"Device not found"})");
    QTest::newRow("start without type") << postRequest("/T1/transaction_start", R"({"id":"A1","price":5})") << 406
                                        << QByteArray();
    QTest::newRow("start not JSON") << postRequest("/T1/transaction_start", "{\"id\":") << 406 << QByteArray();
    QTest::newRow("start JSON list") << postRequest("/T1/transaction_start", "[1,2]") << 406 << QByteArray();
    QTest::newRow("status valid")
        << postRequest("/T1/transaction_status", statusBody) << 200
        << QByteArray(
               R"({"id":"A1","status":"pending","transactionId":0,"message":"","kasseDruck":false,"canPrint":true,"drucktext":"","drucktext2":"","haendlerbeleg":""})");
    // A reprint may leave out the id, which then comes back as an empty text with transaction 0.
    // The next row shows that a payment may not.
    QTest::newRow("status reprint without id")
        << postRequest("/T1/transaction_status", R"({"type":"reprint"})") << 200
        << QByteArray(
               R"({"id":"","status":"pending","transactionId":0,"message":"","kasseDruck":false,"canPrint":true,"drucktext":"","drucktext2":"","haendlerbeleg":""})");
    QTest::newRow("status payment without id")
        << postRequest("/T1/transaction_status", R"({"type":"payment"})") << 406 << QByteArray();
    // A parser that recursed once for each bracket without a bound would run out of stack on
    // 100000 levels and take the process down. The row wants a plain refusal, and routing() then
    // checks that the service still answers.
    QTest::newRow("deep nesting") << postRequest("/T1/transaction_start",
                                                 QByteArray(100000, '[') + QByteArray(100000, ']'))
                                  << 406 << QByteArray();
}

void HttpServiceTest::routing()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    const QList<HttpAnswer> answers = exchangeHere(_port, request);
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers.first().status, status);
    QCOMPARE(answers.first().body, body);
    // The connection is still good for a normal request afterwards, or a new one is.
    QCOMPARE(exchangeHere(_port, postRequest("/x/server_status", "")).value(0).body, QByteArray("server ok"));
}

void HttpServiceTest::everyAnswerCarriesTheCrossOriginHeaders()
{
    // One accepted and one refused request. A browser keeps an answer without
    // Access-Control-Allow-Origin from the page's script, so a refusal has to carry the headers
    // too, or the POS could not read its status.
    for (const QByteArray& request :
         {httpRequest("OPTIONS", "/a/transaction_start", ""), postRequest("/x/nothing", "")}) {
        const HttpAnswer answer = exchangeHere(_port, request).value(0);
        // The lines are compared byte for byte up to their end, so a changed spelling fails here
        // even where HTTP itself ignores the case of a header name.
        QVERIFY(answer.head.contains("Server: KxStoreApp v1.2.5 build 60\r\n"));
        QVERIFY(answer.head.contains("Access-Control-Allow-Origin: *\r\n"));
        QVERIFY(answer.head.contains("Access-Control-Allow-Methods: POST, OPTIONS\r\n"));
        QVERIFY(answer.head.contains("Access-Control-Allow-Headers: Content-Type, *\r\n"));
        QVERIFY(answer.head.contains("content-type: application/json; charset=utf-8\r\n"));
    }
}

// The body names another terminal than the path, and the path wins. The negative price has to
// arrive unchanged.
void HttpServiceTest::startCall_usesThePathsDeviceAndReadsBytesAsLatin1()
{
    const HttpAnswer answer =
        exchangeHere(_port,
                     postRequest("/T1/transaction_start",
                                 "{\"id\":\"\xc3\xa4\",\"terminalId\":\"OTHER\",\"price\":-500,\"type\":\"payment\"}"))
            .value(0);
    QCOMPARE(answer.status, 200);
    QCOMPARE(_started.size(), std::size_t(1));
    QCOMPARE(_started[0].terminalId, std::string("T1"));
    QCOMPARE(_started[0].price, -500);
    // Each byte of the UTF-8 "ä" became a character of its own, written back in UTF-8.
    QCOMPARE(_started[0].id, std::string("\xc3\x83\xc2\xa4"));
    // The answer repeats the id as the handler saw it: byte C3 was read as U+00C3 and is written
    // C3 83, byte A4 was read as U+00A4 and is written C2 A4, so two bytes came in and four go
    // out.
    QCOMPARE(answer.body, QByteArray("{\"id\":\"\xc3\x83\xc2\xa4\",\"status\":\"success\",\"message\":\"\"}"));
}

// The service keeps the last decoded status call, so a repeated poll can be recognised by its
// device and body. The sequence here would expose a kept request being used for a call that
// differs in either of them.
void HttpServiceTest::statusCalls_askWhatTheirOwnPathAndBodySay()
{
    const QByteArray first = R"({"id":"A1","type":"payment"})";
    const QByteArray second = "{\"id\":\"\xc3\xa4\",\"type\":\"refund\",\"transactionId\":812}";
    // In order: a first call, its exact repeat, the same body for another device, another body for
    // that device, two calls that must be refused, the last good call again, and the first body
    // with the device percent-encoded. %31 is the character 1, so the last path names T1.
    const QList<QByteArray> calls{postRequest("/T1/transaction_status", first),
                                  postRequest("/T1/transaction_status", first),
                                  postRequest("/T2/transaction_status", first),
                                  postRequest("/T2/transaction_status", second),
                                  postRequest("/T2/transaction_status", "{\"id\":"),
                                  postRequest("/T2/transaction_status", R"({"type":"payment"})"),
                                  postRequest("/T2/transaction_status", second),
                                  postRequest("/T%31/transaction_status", first)};
    QList<int> statuses;
    // Each exchange ends before the next begins, so the calls reach the service in the order of
    // the list.
    for (const QByteArray& call : calls)
        statuses.append(exchangeHere(_port, call).value(0).status);
    QCOMPARE(statuses, (QList<int>{200, 200, 200, 200, 406, 406, 200, 200}));
    // Six entries for eight calls: the broken JSON and the payment without an id are answered with
    // 406 and must not reach the handler. The good call after them must be asked in full again,
    // untouched by the refused ones.
    const std::vector<TransactionStatusRequest> expected{{"A1", "T1", TransactionType::payment},
                                                         {"A1", "T1", TransactionType::payment},
                                                         {"A1", "T2", TransactionType::payment},
                                                         {"\xc3\x83\xc2\xa4", "T2", TransactionType::refund, 812},
                                                         {"\xc3\x83\xc2\xa4", "T2", TransactionType::refund, 812},
                                                         {"A1", "T1", TransactionType::payment}};
    QCOMPARE(_asked.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        QVERIFY2(_asked[i] == expected[i], _asked[i].toString().c_str());
}

void HttpServiceTest::basketCall_sendsTheStateForTheAction_data()
{
    // The action is a piece of JSON, quotes included, so that a row can also put a number or null
    // in its place. An empty state means that nothing may be sent to the display.
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("state");
    QTest::newRow("updateBasket") << QByteArray("\"updateBasket\"") << 200 << QStringLiteral("displayOrderInfo");
    QTest::newRow("cancelPayment") << QByteArray("\"cancelPayment\"") << 200 << QStringLiteral("displayOrderInfo");
    QTest::newRow("finishOrder") << QByteArray("\"finishOrder\"") << 200 << QStringLiteral("displayPaymentInfo");
    QTest::newRow("newOrder") << QByteArray("\"newOrder\"") << 200 << QStringLiteral("displayStoreImages");
    QTest::newRow("startPayment") << QByteArray("\"startPayment\"") << 200 << QStringLiteral("startPayment");
    QTest::newRow("foo") << QByteArray("\"foo\"") << 406 << QString();
    QTest::newRow("not a text") << QByteArray("5") << 406 << QString();
    QTest::newRow("missing") << QByteArray("null") << 406 << QString();
}

void HttpServiceTest::basketCall_sendsTheStateForTheAction()
{
    QFETCH(QByteArray, action);
    QFETCH(int, status);
    QFETCH(QString, state);
    // The nested objects are there but empty, which is enough for the payload to be accepted. So
    // the action alone decides how a row ends.
    const QByteArray payload =
        R"({"basket":{"loyaltySystem":{"points":{}}},"order":{"amount":{"includes":{"shipping":{},"tip":{},"donation":{},"paymentFee":{}}}},"store":{}})";
    const QByteArray body = "{\"action\":" + action + ",\"payload\":" + payload + "}";
    const HttpAnswer answer = exchangeHere(_port, postRequest("/customer_display/updateBasket", body)).value(0);
    QCOMPARE(answer.status, status);
    // A refused action must leave the display as it is, so the number of messages is checked for
    // those rows as well.
    QCOMPARE(_sent.size(), std::size_t(state.isEmpty() ? 0 : 1));
    if (!state.isEmpty())
        QCOMPARE(QString::fromUtf8(std::string(name(_sent[0].state()))), state);
}

void HttpServiceTest::basketCall_refusesBrokenPayloads_data()
{
    // The action is an accepted one in each row, so a refusal comes from something else in the
    // body.
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("no payload") << QByteArray(R"({"action":"newOrder"})");
    QTest::newRow("payload not an object") << QByteArray(R"({"action":"newOrder","payload":[]})");
    QTest::newRow("required object missing") << QByteArray(R"({"action":"newOrder","payload":{"store":{}}})");
    QTest::newRow("invalid UTF-8") << QByteArray("{\"action\":\"newOrder\",\"x\":\"\xff\",\"payload\":{}}");
}

void HttpServiceTest::basketCall_refusesBrokenPayloads()
{
    QFETCH(QByteArray, body);
    QCOMPARE(exchangeHere(_port, postRequest("/customer_display/updateBasket", body)).value(0).status, 406);
    QVERIFY(_sent.empty());
}

void HttpServiceTest::keepAliveAndPipelinedRequests_areAnsweredInOrder()
{
    // Content-Length: 0 matters here: it tells the server that the next request starts right after
    // the blank line.
    const QByteArray keepAlive = "POST /x/server_status HTTP/1.1\r\nHost: h\r\nContent-Length: 0\r\n\r\n";
    const QByteArray status = postRequest("/T1/transaction_status", R"({"type":"reprint"})");
    // All three requests go out together. The third is only found if the service takes exactly the
    // declared length as the body of the second and keeps the rest for later.
    const QList<HttpAnswer> answers = exchangeHere(_port, keepAlive + status + keepAlive, 3);
    QCOMPARE(answers.size(), 3);
    QCOMPARE(answers[0].body, QByteArray("server ok"));
    QCOMPARE(answers[1].status, 200);
    QCOMPARE(answers[2].body, QByteArray("server ok"));
    // HTTP/1.1 keeps a connection open unless told otherwise, so the first answer must not
    // announce its end while two more are due.
    QVERIFY(!answers[0].head.contains("connection: close"));
}

// A client that sends Expect: 100-continue holds its body back until the server agrees. The rows
// cover a go-ahead, a final refusal that spares the client the body, and silence.
void HttpServiceTest::expectContinue_isAnsweredAtTheHeader_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("body");
    // What arrives before the body is sent: the interim answer, a final one, or nothing.
    QTest::addColumn<QByteArray>("beforeBody");
    QTest::addColumn<int>("status");
    const QByteArray start = R"({"id":"A1","price":1250,"type":"payment","cashPoint":1})";
    // Computed from the body, so that the heads built with it stay right when the body is changed.
    const QByteArray length = "Content-Length: " + QByteArray::number(start.size()) + "\r\n";
    QTest::newRow("accepted start call")
        << "POST /T1/transaction_start HTTP/1.1\r\nHost: h\r\nExpect: 100-continue\r\n" + length + "\r\n"
        << start << QByteArray("HTTP/1.1 100 Continue\r\n\r\n") << 200;
    // Both the header name and its value are matched without regard to case.
    QTest::newRow("spelt in capitals") << "POST /T1/transaction_start HTTP/1.1\r\nHost: h\r\nEXPECT: 100-Continue\r\n" +
                                              length + "\r\n"
                                       << start << QByteArray("HTTP/1.1 100 Continue\r\n\r\n") << 200;
    QTest::newRow("refused at the header: chunked start call")
        << QByteArray("POST /T1/transaction_start HTTP/1.1\r\nHost: h\r\nExpect: 100-continue\r\n"
                      "Transfer-Encoding: chunked\r\n\r\n")
        << QByteArray("9\r\n{\"id\":\"A\"\r\n0\r\n\r\n") << QByteArray("HTTP/1.1 406 ") << 406;
    // The declared 2000000 bytes are more than the 1 MiB (1048576 bytes) allowed for a basket, so
    // the length alone is enough to refuse.
    QTest::newRow("refused at the header: body beyond the limit")
        << QByteArray("POST /customer_display/updateBasket HTTP/1.1\r\nHost: h\r\nExpect: 100-continue\r\n"
                      "Content-Length: 2000000\r\n\r\n")
        << QByteArray("{}") << QByteArray("HTTP/1.1 406 ") << 406;
    // Interim answers came with HTTP/1.1. An older client could take one for the final answer, so
    // it gets none and the server just waits for the body.
    QTest::newRow("HTTP/1.0 gets no interim answer")
        << "POST /T1/transaction_start HTTP/1.0\r\nHost: h\r\nExpect: 100-continue\r\n" + length + "\r\n"
        << start << QByteArray() << 200;
    QTest::newRow("without the expectation") << "POST /T1/transaction_start HTTP/1.1\r\nHost: h\r\n" + length + "\r\n"
                                             << start << QByteArray() << 200;
}

void HttpServiceTest::expectContinue_isAnsweredAtTheHeader()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, beforeBody);
    QFETCH(int, status);
    QTcpSocket pos;
    pos.connectToHost(QHostAddress::LocalHost, _port);
    QTRY_COMPARE(pos.state(), QAbstractSocket::ConnectedState);
    pos.write(head);
    QByteArray stream;
    // That nothing arrives can only be shown by waiting. The pause stays under the idle limit of
    // 500 ms set in init(), after which the service would close the connection.
    if (beforeBody.isEmpty()) {
        QTest::qWait(300);
        QCOMPARE(pos.readAll(), QByteArray());
    } else {
        // The bytes may come in several pieces, so they are collected. For a refusal only the
        // start of the status line is compared, and the rest stays in the stream for takeAnswer()
        // below.
        QTRY_VERIFY((stream += pos.readAll()).size() >= beforeBody.size());
        QVERIFY2(stream.startsWith(beforeBody), stream.constData());
    }
    // Only an accepted request is followed by its body. The interim answer is removed first, or
    // takeAnswer() would meet it before the final one.
    if (status == 200) {
        QVERIFY(_started.empty());
        QCOMPARE(stream, beforeBody); // nothing more came before the body
        stream.clear();
        pos.write(body);
    }
    HttpAnswer answer;
    bool answered = false;
    // The condition is evaluated again after it has come true, because QTRY_VERIFY ends with a
    // normal QVERIFY of the same expression. By then the answer has been taken off the stream, so
    // the flag has to remember the success.
    QTRY_VERIFY(answered || (answered = takeAnswer(stream += pos.readAll(), answer)));
    QCOMPARE(answer.status, status);
    if (status == 200) {
        QCOMPARE(answer.body, QByteArray(R"({"id":"A1","status":"success","message":""})"));
        QCOMPARE(_started.size(), std::size_t(1));
    } else {
        QVERIFY(!answer.head.contains("100 Continue"));
        QVERIFY(_started.empty());
    }
}

// A refused call and a pre-flight count here as much as a probe does, one signal each.
// lastPosCall(), tested next, leaves both of them out.
void HttpServiceTest::everyAnsweredCall_notifiesTheListeners()
{
    QSignalSpy changed(_service.get(), &HttpService::changed);
    const QByteArray keepAlive = "POST /x/server_status HTTP/1.1\r\nHost: h\r\nContent-Length: 0\r\n\r\n";
    const QList<HttpAnswer> answers = exchangeHere(
        _port, keepAlive + postRequest("/x/nothing", "") + httpRequest("OPTIONS", "/a/transaction_status", ""), 3);
    QCOMPARE(answers.size(), 3);
    QCOMPARE(changed.count(), 3);
}

void HttpServiceTest::lastPosCall_timeAndOriginOfTheLastAnsweredCall_data()
{
    QTest::addColumn<QByteArray>("requests");
    QTest::addColumn<int>("answers");
    QTest::addColumn<bool>("noted");
    QTest::addColumn<QString>("origin");
    // A null origin leaves the header out altogether, which is not the same as sending it empty.
    // The row "without Origin" passes {} for that.
    const auto call = [](const QByteArray& method, const QByteArray& origin) {
        return method + " /x/server_status HTTP/1.1\r\nHost: h\r\n" +
               (origin.isNull() ? QByteArray() : "Origin: " + origin + "\r\n") + "Content-Length: 0\r\n\r\n";
    };
    QTest::newRow("probe from a POS site")
        << call("POST", "https://pos.example.com") << 1 << true << QStringLiteral("https://pos.example.com");
    QTest::newRow("without Origin") << call("POST", {}) << 1 << true << QString();
    // A browser sends the pre-flight by itself before the real call, so it does not yet show that
    // a call of the POS got through.
    QTest::newRow("only the pre-flight") << call("OPTIONS", "https://pos.example.com") << 1 << false << QString();
    QTest::newRow("refused call") << postRequest("/x/nothing", "") << 1 << false << QString();
    QTest::newRow("the later call counts")
        << call("POST", "https://old.example.com") + call("POST", "https://pos.example.com") << 2 << true
        << QStringLiteral("https://pos.example.com");
    // A tab is the one control character a header value may hold.
    QTest::newRow("control characters dropped, length capped")
        << call("POST", "https://a\tb.example" + QByteArray(400, 'x')) << 1 << true
        << QStringLiteral("https://ab.example") + QString(200 - 19, QLatin1Char('x'));
}

void HttpServiceTest::lastPosCall_timeAndOriginOfTheLastAnsweredCall()
{
    QFETCH(QByteArray, requests);
    QFETCH(int, answers);
    QFETCH(bool, noted);
    QFETCH(QString, origin);
    // Holds in each row because init() has just made a new service.
    QVERIFY(!_service->lastPosCall());
    const QDateTime before = QDateTime::currentDateTime();
    QCOMPARE(exchangeHere(_port, requests, answers).size(), answers);
    QCOMPARE(_service->lastPosCall().has_value(), noted);
    if (noted) {
        // The longest origin shows the order of the two steps. It is first cut to 200 characters,
        // 19 up to the end of ".example" and 181 times x, and then loses its tab, which leaves
        // 199. Dropping the tab first would leave one x more.
        QCOMPARE(_service->lastPosCall()->origin, origin);
        // The noted time is in UTC and the other is local time, but QDateTime compares the moments
        // themselves. Equal times are allowed, as the call may be answered within the same
        // millisecond.
        QVERIFY(_service->lastPosCall()->answeredAt >= before);
        QVERIFY(_service->lastPosCall()->answeredAt <= QDateTime::currentDateTime());
    }
}

void HttpServiceTest::heldTransactionCalls_waitInOrderWhileOthersAreAnswered()
{
    _service->holdTransactionCalls(true);
    const QByteArray probe = "POST /x/server_status HTTP/1.1\r\nHost: h\r\nContent-Length: 0\r\n\r\n";
    QTcpSocket pos;
    pos.connectToHost(QHostAddress::LocalHost, _port);
    QVERIFY(pos.waitForConnected(2000));
    // One write with the start call between two probes, so that the same connection has something
    // answered before the held call and something waiting behind it.
    pos.write(probe + postRequest("/T1/transaction_start", R"({"id":"A1","price":100,"type":"payment"})") + probe);
    QByteArray stream;
    QList<HttpAnswer> answers;
    // Takes in what has arrived since the last look, moves complete answers to the list and
    // returns their number so far. It can therefore be polled by QTRY_COMPARE, and an unfinished
    // answer stays in the stream until the next look.
    const auto answered = [&] {
        stream += pos.readAll();
        HttpAnswer answer;
        while (takeAnswer(stream, answer))
            answers.append(answer);
        return answers.size();
    };

    // The probe before the start call is answered; the start call and everything behind it wait.
    QTRY_COMPARE(answered(), 1);
    // The second look after a pause shows that the start call is really held and not merely slow.
    QTest::qWait(300);
    QCOMPARE(answered(), 1);
    QVERIFY(_started.empty());
    // Other clients, and calls that need no list, are served meanwhile.
    QCOMPARE(exchangeHere(_port, probe).value(0).body, QByteArray("server ok"));
    QCOMPARE(exchangeHere(_port, httpRequest("OPTIONS", "/T1/transaction_status", "")).value(0).status, 200);

    // The client sends nothing more from here on, so the release itself has to set the waiting
    // connection going again.
    _service->holdTransactionCalls(false);
    QTRY_COMPARE(answered(), 3);
    QCOMPARE(answers[1].status, 200);
    QVERIFY(answers[1].body.contains("\"success\""));
    // The second probe could have been answered at once, but HTTP/1.1 pairs answers with requests
    // by their order, so it had to wait behind the start call.
    QCOMPARE(answers[2].body, QByteArray("server ok"));
    QCOMPARE(_started.size(), std::size_t(1));
}

void HttpServiceTest::largeAnswers_arriveWholeAndInOrder()
{
#ifndef Q_OS_UNIX
    QSKIP("the client uses POSIX sockets");
#else
    // Sixteen answers of about 1 MB to a client with a small receive buffer that starts reading only after
    // a pause while it sends: more than the kernel takes, so part of an answer waits in the server's
    // socket buffer, and no answer may overtake or cut into another. The client uses plain blocking
    // sockets on threads of its own, while this thread's event loop runs the server.
    HttpConnection::Limits limits;
    limits.idleMs = 10'000; // the pause is no idleness
    _service->setConnectionLimits(limits);
    QByteArray requests;
    // Each call has an id made of its own letter, a to p, so a piece of one answer inside another
    // would show in the comparison at the end.
    for (char letter = 'a'; letter < 'a' + 16; ++letter)
        requests += postRequest("/T1/transaction_status",
                                "{\"id\":\"" + QByteArray(1'000'000, letter) + "\",\"type\":\"payment\"}");
    // The small last request marks the end for the reader, since the connection itself stays open.
    requests += "POST /x/server_status HTTP/1.1\r\nHost: h\r\nContent-Length: 0\r\n\r\n";

    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    // Set before connecting, so that the small window applies from the start of the connection.
    const int small = 16 * 1024;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    // A send or recv that gets nowhere returns after 20 s, within the 30 s the test waits below. A
    // server that stops answering thus ends the threads and does not leave them blocked in the
    // socket.
    const timeval timeout{20, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(_port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // This blocks the thread the server runs on, which is no deadlock: the kernel completes the
    // connection for a listening socket by itself, and the service accepts it once the event loop
    // runs again.
    QVERIFY(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);

    std::atomic<bool> sent = false;
    std::unique_ptr<QThread> sender(QThread::create([&] {
        for (qsizetype done = 0; done < requests.size();) {
            // send may take only part of the data, so the loop goes on from where it got to.
            // Without MSG_NOSIGNAL, a connection closed by the server would raise SIGPIPE and end
            // the test process.
            const ssize_t n =
                ::send(fd, requests.constData() + done, std::size_t(requests.size() - done), MSG_NOSIGNAL);
            if (n <= 0)
                return;
            done += n;
        }
        sent = true;
    }));
    // Belongs to the client thread until that has finished; this thread reads it only after that.
    QByteArray stream;
    std::unique_ptr<QThread> client(QThread::create([&] {
        QThread::msleep(1500);
        char buffer[64 * 1024];
        for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) {
            stream.append(buffer, n);
            // The ids consist of one repeated letter, so this text ends the stream only with the
            // last answer. Reading on would block until the timeout, as nothing further comes.
            if (stream.endsWith("server ok"))
                return;
        }
    }));
    sender->start();
    client->start();
    // The wait runs this thread's event loop and with it the server, so the answers are produced
    // in here.
    QTRY_VERIFY_WITH_TIMEOUT(client->isFinished() && sender->isFinished(), 30000);
    ::close(fd);
    QVERIFY(sent);

    QList<HttpAnswer> answers;
    HttpAnswer answer;
    while (takeAnswer(stream, answer))
        answers.append(answer);
    QCOMPARE(answers.size(), 17);
    for (int i = 0; i < 16; ++i) {
        const QJsonObject status = QJsonDocument::fromJson(answers[i].body).object();
        // Full length and a single letter throughout: for i = 2, a million times c.
        QCOMPARE(status.value(QStringLiteral("id")).toString().toLatin1(), QByteArray(1'000'000, char('a' + i)));
    }
    QCOMPARE(answers[16].body, QByteArray("server ok"));
#endif
}

void HttpServiceTest::oversizedOrEndlessInput_isRefusedWithoutBuffering_data()
{
    QTest::addColumn<QByteArray>("request");
    // A single byte of the body follows, so the refusal has to come from the declared length and
    // not from counting what arrives.
    QTest::newRow("1 GiB declared") << QByteArray(
        "POST /T1/transaction_start HTTP/1.1\r\nHost: h\r\nContent-Length: 1073741824\r\n\r\n{");
    // 4000 lines of 8 bytes make 32000 bytes of header, and the blank line that would end it never
    // comes.
    QTest::newRow("header flood") << QByteArray("POST /x/server_status HTTP/1.1\r\n") +
                                         QByteArray("X-A: b\r\n").repeated(4000);
    QTest::newRow("100 KB URL") << "POST /" + QByteArray(100000, 'a') + "/server_status HTTP/1.1\r\n\r\n";
    // The chunk size is hexadecimal: 100000 stands for 1048576 bytes, so each of the two chunks
    // holds 1 MiB. A chunked body declares no total, so the limit has to be applied to what has
    // come in so far.
    QTest::newRow("chunked basket beyond 1 MiB")
        << QByteArray("POST /customer_display/updateBasket HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n") +
               QByteArray("100000\r\n" + QByteArray(0x100000, ' ') + "\r\n").repeated(2);
    QTest::newRow("broken request line") << QByteArray("HELLO\r\n\r\n");
    // The length is given because the text would otherwise end at the NUL: 14 bytes before it, the
    // NUL and 19 after it make 34.
    QTest::newRow("NUL bytes") << QByteArray("POST /x/server\0status HTTP/1.1\r\n\r\n", 34);
    QTest::newRow("broken chunk size") << QByteArray(
        "POST /customer_display/updateBasket HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n");
}

void HttpServiceTest::oversizedOrEndlessInput_isRefusedWithoutBuffering()
{
    QFETCH(QByteArray, request);
    const QList<HttpAnswer> answers = exchangeHere(_port, request);
    // Being cut off without an answer is accepted too. When a server closes a connection with
    // input still unread, TCP may reset it, and the client can lose an answer that was already on
    // its way.
    QVERIFY(answers.isEmpty() || answers.first().status == 406);
    QCOMPARE(exchangeHere(_port, postRequest("/x/server_status", "")).value(0).body, QByteArray("server ok"));
}

void HttpServiceTest::idleConnection_isClosed()
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, _port);
    QVERIFY(socket.waitForConnected(2000));
    // A request broken off in its first line never becomes complete, so only the idle limit can
    // end this connection. That is 500 ms here; the 5 s below are just patience.
    socket.write("POST /x/ser");
    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, 5000);
}

void HttpServiceTest::connectionLimit_furtherClientsWaitUntilOneCloses()
{
    HttpConnection::Limits limits;
    // Longer than the pauses before the first client leaves, so that it is the departure that
    // makes room and not the idle limit. Still short enough for the second half of the test to
    // wait it out.
    limits.idleMs = 3000;
    _service->setConnectionLimits(limits);
    _service->setMaxConnections(2);
    QTcpSocket first;
    QTcpSocket second;
    QTcpSocket third;
    QTcpSocket fourth;
    first.connectToHost(QHostAddress::LocalHost, _port);
    second.connectToHost(QHostAddress::LocalHost, _port);
    QTRY_VERIFY(first.state() == QAbstractSocket::ConnectedState && second.state() == QAbstractSocket::ConnectedState);
    // For a client, connected only means that the kernel has completed the connection. The pause
    // lets the service accept both sockets before the third one comes.
    QTest::qWait(100);

    const QByteArray probe = postRequest("/x/server_status", "");
    third.connectToHost(QHostAddress::LocalHost, _port);
    third.write(probe);
    QTest::qWait(300);
    // The third client is connected as well, from the listen queue, so the missing answer is the
    // only sign that it is not being served.
    QCOMPARE(third.bytesAvailable(), 0);
    first.abort(); // a client leaving makes room
    QTRY_VERIFY_WITH_TIMEOUT(third.bytesAvailable() > 0 && third.peek(1000).contains("server ok"), 2000);

    // The second and third connections now take up the two places.
    fourth.connectToHost(QHostAddress::LocalHost, _port);
    fourth.write(probe);
    QTest::qWait(300);
    QCOMPARE(fourth.bytesAvailable(), 0);
    // The server closing an idle connection makes room too.
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QAbstractSocket::UnconnectedState, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(fourth.bytesAvailable() > 0 && fourth.peek(1000).contains("server ok"), 2000);
}

void HttpServiceTest::portChange_movesARunningServer()
{
    const quint16 newPort = freePort();
    // waitFor runs an event loop until the coroutine has finished, so the service goes on working
    // meanwhile.
    QVERIFY(QCoro::waitFor(_service->setPort(newPort)));
    QVERIFY(_service->isRunning());
    QCOMPARE(_service->theLink(), QStringLiteral("http://127.0.0.1:%1/").arg(newPort));
    QCOMPARE(exchangeHere(newPort, postRequest("/x/server_status", "")).value(0).body, QByteArray("server ok"));
    // The old port has to be given up. The expected result is no answer, so a short timeout is
    // enough.
    QVERIFY(exchangeHere(_port, postRequest("/x/server_status", ""), 1, 500).isEmpty());
    // Read from the key-value store beneath the storage repository, to see that the new port was
    // really written there.
    QCOMPARE(_preferences->getInt(QStringLiteral("http_port")).value(), qint64(newPort));

    // A service that is stopped (its port was taken at start) starts on the port it is given.
    _service->stopListening();
    QCOMPARE(_service->theLink(), QString());
    QVERIFY(QCoro::waitFor(_service->setPort(_port)));
    QVERIFY(_service->isRunning());
    QCOMPARE(exchangeHere(_port, postRequest("/x/server_status", "")).value(0).body, QByteArray("server ok"));
    QCOMPARE(_preferences->getInt(QStringLiteral("http_port")).value(), qint64(_port));
}

// A port that is taken must not take the POS interface down: the old port keeps serving and stays stored.
void HttpServiceTest::portChange_toATakenPort_keepsTheOldOne_data()
{
    QTest::addColumn<bool>("running");
    QTest::newRow("running") << true;
    QTest::newRow("stopped") << false;
}

void HttpServiceTest::portChange_toATakenPort_keepsTheOldOne()
{
    QFETCH(bool, running);
    QTcpServer occupant;
    QVERIFY(occupant.listen(QHostAddress::AnyIPv4, freePort()));
    if (!running)
        _service->stopListening();
    // Created after the stop above, so that only signals of the failed change would be counted.
    QSignalSpy changes(_service.get(), &HttpService::changed);

    QVERIFY(!QCoro::waitFor(_service->setPort(occupant.serverPort())));
    QCOMPARE(_service->isRunning(), running);
    QCOMPARE(_service->theLink(), running ? QStringLiteral("http://127.0.0.1:%1/").arg(_port) : QString());
    QCOMPARE(_preferences->getInt(QStringLiteral("http_port")).value(), qint64(_port));
    QCOMPARE(changes.count(), 0);
    if (running)
        QCOMPARE(exchangeHere(_port, postRequest("/x/server_status", "")).value(0).body, QByteArray("server ok"));
    // Ports end at 65535. Cut down to 16 bits, 70000 would turn into the valid port 4464, so the
    // number has to be refused as it is.
    QVERIFY(!QCoro::waitFor(_service->setPort(70000)));
}

void HttpServiceTest::portInUse_leavesTheServiceStopped()
{
    // Shares the storage and therefore the port setting with the running service. The empty
    // handlers are never called, as this one does not get to listen.
    HttpService second(*_storage, {});
    second.startListening();
    QVERIFY(!second.isRunning());
    QCOMPARE(second.theLink(), QString());
    QVERIFY(_service->isRunning());
}

// 127.0.0.2 is this computer too, but not the address 127.0.0.1: a server bound to 127.0.0.1 alone does
// not answer there, one bound to every interface does, as it answers the shop's network.
void HttpServiceTest::reach_thisComputerOnlyUntilOthersAreAccepted()
{
#ifndef Q_OS_LINUX
    QSKIP("other loopback addresses than 127.0.0.1 are Linux's");
#else
    // Asks for the liveness probe at one address of this computer. It returns "refused" when no
    // connection comes about within 2 s, "server ok" when the probe is answered, and otherwise
    // whatever was received, so that a failed comparison shows it.
    const auto probeAt = [this](const char* host) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress(QString::fromLatin1(host)), _port);
        if (!QTest::qWaitFor(
                [&] {
                    // Leaving these two states means that the attempt has been decided, either
                    // way. Which way it went is checked after the wait.
                    return socket.state() != QAbstractSocket::ConnectingState &&
                           socket.state() != QAbstractSocket::HostLookupState;
                },
                2000) ||
            socket.state() != QAbstractSocket::ConnectedState)
            return QByteArray("refused");
        socket.write(postRequest("/x/server_status", ""));
        QByteArray stream;
        (void)QTest::qWaitFor([&] { return (stream += socket.readAll()).endsWith("server ok"); }, 2000);
        return stream.endsWith("server ok") ? QByteArray("server ok") : stream;
    };
    // The test has stored nothing yet, so this is the reach a new installation starts with.
    QCOMPARE(_preferences->getBool(QStringLiteral("http_accept_other_computers")).value(), false);
    QCOMPARE(probeAt("127.0.0.1"), QByteArray("server ok"));
    QCOMPARE(probeAt("127.0.0.2"), QByteArray("refused"));

    // On the same port: the address changes and the link stays.
    QSignalSpy changes(_service.get(), &HttpService::changed);
    QVERIFY(QCoro::waitFor(_service->setListening(_port, true)));
    // Moving to the new address counts as one change, not as a stop and a start.
    QCOMPARE(changes.count(), 1);
    QVERIFY(_service->acceptsOtherComputers());
    QCOMPARE(_service->theLink(), QStringLiteral("http://127.0.0.1:%1/").arg(_port));
    QCOMPARE(probeAt("127.0.0.2"), QByteArray("server ok"));
    QCOMPARE(probeAt("127.0.0.1"), QByteArray("server ok"));
    QCOMPARE(_preferences->getBool(QStringLiteral("http_accept_other_computers")).value(), true);

    // A port change keeps the reach; the next start takes the stored one.
    _service.reset();
    // Only the liveness probe is asked from here on, and it needs none of the handlers.
    _service = std::make_unique<HttpService>(*_storage, HttpService::Handlers{});
    _service->startListening();
    QCOMPARE(probeAt("127.0.0.2"), QByteArray("server ok"));
    QVERIFY(QCoro::waitFor(_service->setListening(_port, false)));
    QCOMPARE(probeAt("127.0.0.2"), QByteArray("refused"));
    QCOMPARE(probeAt("127.0.0.1"), QByteArray("server ok"));
    QCOMPARE(_preferences->getBool(QStringLiteral("http_accept_other_computers")).value(), false);

    // A taken address on the same port: the service stays where it was, and so do the settings.
    QTcpServer occupant;
    QVERIFY(occupant.listen(QHostAddress(QStringLiteral("127.0.0.2")), _port));
    QVERIFY(!QCoro::waitFor(_service->setListening(_port, true)));
    QVERIFY(_service->isRunning());
    // The failed attempt must also leave the service answering at its old address, not just marked
    // as running.
    QCOMPARE(probeAt("127.0.0.1"), QByteArray("server ok"));
    QCOMPARE(_preferences->getBool(QStringLiteral("http_accept_other_computers")).value(), false);
#endif
}

// The main function sets up a QCoreApplication, which provides the event loop the tests depend on
// and needs no display.
QTEST_GUILESS_MAIN(HttpServiceTest)
#include "HttpServiceTest.moc"
