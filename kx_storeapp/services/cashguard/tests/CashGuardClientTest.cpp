// The requests to the CashGuard server, against the stand-in over loopback.

#include "ServiceFixture.h"
#include "support/LogRecorder.h"

#include "kx_json/kx_json.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QTest>

#include <optional>

namespace {
using kx::json::Json;

// The parser gets the exact byte range, so the length comes from the QByteArray and not from a
// terminating zero.
Json parse(const QByteArray& text)
{
    return Json::parse(text.constData(), text.constData() + text.size());
}

// A stand-in and a service pointed at it, with one device whose client id is "CG1".
struct Setup
{
    // Declared before the fixture on purpose: members are destroyed in reverse order, so the
    // service is gone before the server process it talks to.
    StandinProcess standin;
    ServiceFixture fixture;
    // The tests hand this device straight to the request methods and do not save it in the
    // service's list. "CG1" is the key under "devices" in the control settings and must match
    // them; "device-1" is only the local id.
    CashGuardDevice device{"device-1", "Kasse 1", "CG1"};

    bool start()
    {
        if (!standin.isRunning() || !fixture.start())
            return false;
        fixture.useStandin(standin);
        return true;
    }
    // Dereferences the fixture's pointer unchecked: call it only after start() has succeeded, and
    // not once a test has reset the service.
    CashGuardService& service() { return *fixture.service; }
    // waitFor runs a nested event loop until the coroutine is done, so timers and network events
    // are handled during this call.
    QString password() { return QCoro::waitFor(service().getPassword()); }
    bool control(const QByteArray& settings) { return !standin.control(parse(settings)).is_null(); }
};

std::string header(const Json& request, const char* name)
{
    return kx::json::stringFromJson(request["headers"], name);
}
} // namespace

class CashGuardClientTest : public QObject
{
    Q_OBJECT
private slots:
    void availability_data();
    void availability();
    void statusAnswer_data();
    void statusAnswer();
    void balanceDue_sendsMembersInOrderWithHeaders();
    void acceptedOperations_data();
    void acceptedOperations();
    void loginAndLogout_moveTheDevice();
    void changedCredentials_usedByNextRequest_data();
    void changedCredentials_usedByNextRequest();
    void faults_endAsOfflineWithinBound_data();
    void faults_endAsOfflineWithinBound();
    void serviceGoneDuringRequest_requestEndsUnaccepted();
    void storedConfigThatRedirects_isKeptButNothingIsSent_data();
    void storedConfigThatRedirects_isKeptButNothingIsSent();
};

// The expected availability holds for both calls in the test: the plain availability request and
// the one inside the status request. statusRequests lists the endpoints that the status request
// alone may reach.
void CashGuardClientTest::availability_data()
{
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<CashGuardAvailability>("expected");
    QTest::addColumn<QStringList>("statusRequests");

    // A status request asks for the availability first. It goes on to /askStatusCG when that gives
    // available or unavailable, because a device that is not available still has a status to
    // report. After unauthorized, unknown or serverOffline it stops.
    const QStringList both{QStringLiteral("/isAvailableCG"), QStringLiteral("/askStatusCG")};
    const QStringList availabilityOnly{QStringLiteral("/isAvailableCG")};

    QTest::newRow("ready device") << QByteArray(R"({"devices": {"CG1": "ready"}})") << CashGuardAvailability::available
                                  << both;
    QTest::newRow("logged-out device") << QByteArray("{}") << CashGuardAvailability::unavailable << both;
    // The body is compared exactly: "true\n" is not "true", so even a ready device counts as
    // unavailable. The answer itself is valid, so the status is still asked for.
    QTest::newRow("true and a line break")
        << QByteArray(
               R"({"devices": {"CG1": "ready"}, "answers": {"/isAvailableCG": {"status": 200, "body": "true\n"}}})")
        << CashGuardAvailability::unavailable << both;
    QTest::newRow("TRUE in capitals") << QByteArray(
                                             R"({"answers": {"/isAvailableCG": {"status": 200, "body": "TRUE"}}})")
                                      << CashGuardAvailability::unavailable << both;
    QTest::newRow("401 from the server") << QByteArray(R"({"devices": {"CG1": "ready"}, "fault": "unauthorized"})")
                                         << CashGuardAvailability::unauthorized << availabilityOnly;
    QTest::newRow("wrong password") << QByteArray(R"({"devices": {"CG1": "ready"}, "password": "other"})")
                                    << CashGuardAvailability::unauthorized << availabilityOnly;
    // The status code outranks the body: "true" with 500 gives unknown, not available.
    QTest::newRow("true with status 500")
        << QByteArray(R"({"answers": {"/isAvailableCG": {"status": 500, "body": "true"}}})")
        << CashGuardAvailability::unknown << availabilityOnly;
    // No request is recorded, not even /isAvailableCG, because the connection is refused before
    // one can be sent.
    QTest::newRow("connection refused") << QByteArray(R"({"fault": "refuse"})") << CashGuardAvailability::serverOffline
                                        << QStringList();
    // Here the request does arrive, so it is recorded, but an answer that is not valid UTF-8
    // counts as no answer at all.
    QTest::newRow("body not UTF-8") << QByteArray(R"({"fault": "garbage"})") << CashGuardAvailability::serverOffline
                                    << availabilityOnly;
}

void CashGuardClientTest::availability()
{
    QFETCH(QByteArray, control);
    QFETCH(CashGuardAvailability, expected);
    QFETCH(QStringList, statusRequests);

    Setup setup;
    QVERIFY(setup.start());
    QVERIFY(setup.control(control));
    const QString password = setup.password();

    QCOMPARE_NAMES(QCoro::waitFor(setup.service().requestDeviceAvailability(setup.device, password)), expected);

    // The availability call above has already left an /isAvailableCG entry. Without clearing it,
    // the endpoint list below would hold one entry too many.
    setup.standin.clearRequests();
    const CashGuardDeviceStatusData status =
        QCoro::waitFor(setup.service().requestDeviceStatus(setup.device, password));
    QCOMPARE_NAMES(status.availability, expected);
    QCOMPARE(setup.standin.endpoints(), statusRequests);
    // Two recorded endpoints mean that /askStatusCG was answered, so a response must be present;
    // with one or none there must be no response.
    QCOMPARE(status.response.has_value(), statusRequests.size() == 2);
    // The result names the device it belongs to even when the server could not be reached.
    QVERIFY(status.device == setup.device);
}

// In every row the availability request is answered normally; what varies is the answer to
// /askStatusCG. Faults are therefore limited with "faultEndpoint", as they would otherwise hit the
// first request and make the server count as offline.
void CashGuardClientTest::statusAnswer_data()
{
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<bool>("hasResponse");
    QTest::addColumn<CashGuardDeviceStatus>("status");

    QTest::newRow("device ready") << QByteArray(R"({"devices": {"CG1": "ready"}})") << true
                                  << CashGuardDeviceStatus::deviceReady;
    QTest::newRow("payment ongoing") << QByteArray(R"({"paymentMs": 60000, "devices": {"CG1": "paymentOngoing"}})")
                                     << true << CashGuardDeviceStatus::paymentOngoing;
    QTest::newRow("payment failed") << QByteArray(R"({"devices": {"CG1": "paymentFail"}})") << true
                                    << CashGuardDeviceStatus::paymentFail;
    QTest::newRow("status 500")
        << QByteArray(R"({"devices": {"CG1": "ready"}, "answers": {"/askStatusCG": {"status": 500, "body": "{}"}}})")
        << false << CashGuardDeviceStatus::deviceFail;
    // Valid JSON is not enough: a list instead of an object gives no response.
    QTest::newRow("a JSON list")
        << QByteArray(
               R"({"devices": {"CG1": "ready"}, "answers": {"/askStatusCG": {"status": 200, "body": "[1, 2]"}}})")
        << false << CashGuardDeviceStatus::deviceFail;
    QTest::newRow("not JSON") << QByteArray(R"({"devices": {"CG1": "ready"},
                                                "answers": {"/askStatusCG": {"status": 200, "body": "<html>busy</html>"}}})")
                              << false << CashGuardDeviceStatus::deviceFail;
    // The same fault on /isAvailableCG gives serverOffline in the availability test. On the second
    // request it only costs the response.
    QTest::newRow("not UTF-8")
        << QByteArray(R"({"devices": {"CG1": "ready"}, "fault": "garbage", "faultEndpoint": "/askStatusCG"})") << false
        << CashGuardDeviceStatus::deviceFail;
    QTest::newRow("reset mid-answer")
        << QByteArray(R"({"devices": {"CG1": "ready"}, "fault": "reset", "faultEndpoint": "/askStatusCG"})") << false
        << CashGuardDeviceStatus::deviceFail;
}

void CashGuardClientTest::statusAnswer()
{
    QFETCH(QByteArray, control);
    QFETCH(bool, hasResponse);
    QFETCH(CashGuardDeviceStatus, status);

    Setup setup;
    QVERIFY(setup.start());
    QVERIFY(setup.control(control));
    const CashGuardDeviceStatusData data =
        QCoro::waitFor(setup.service().requestDeviceStatus(setup.device, setup.password()));
    // The first answer has shown that the server is there, so a broken second answer must not turn
    // the result into serverOffline.
    QVERIFY(!data.serverIsOffline());
    QCOMPARE(data.response.has_value(), hasResponse);
    QCOMPARE_NAMES(data.status(), status);
    // The exact list fixes the order and also rules out a repeated request, for example after the
    // connection was reset.
    QCOMPARE(setup.standin.endpoints(),
             (QStringList{QStringLiteral("/isAvailableCG"), QStringLiteral("/askStatusCG")}));
}

void CashGuardClientTest::balanceDue_sendsMembersInOrderWithHeaders()
{
    Setup setup;
    QVERIFY(setup.start());
    QVERIFY(setup.control(R"({"devices": {"CG1": "ready"}})"));

    // A negative amount is a valid input and must pass through with its sign.
    QVERIFY(QCoro::waitFor(setup.service().requestBalanceDueCG(setup.device, setup.password(), "T-250", -250)));

    const std::vector<Json> requests = setup.standin.requests();
    // Exactly one request: the payment does not ask for the availability first, and no polling
    // adds to the list because nobody has subscribed to the status.
    QCOMPARE(requests.size(), std::size_t(1));
    const Json& request = requests.front();
    QCOMPARE(kx::json::stringFromJson(request, "method"), std::string("POST"));
    QCOMPARE(kx::json::stringFromJson(request, "path"), std::string("/CashGuardWebAPI/balanceDueCG"));
    // Compared as text, not as parsed JSON, so the member order, the missing spaces and the amount
    // being a number are all fixed. cID carries the client id "CG1", not the local id "device-1".
    QCOMPARE(kx::json::stringFromJson(request, "body"), std::string(R"({"cID":"CG1","tID":"T-250","amount":-250})"));
    QCOMPARE(header(request, "Content-Type"), std::string("application/json; charset=utf-8"));
    QCOMPARE(header(request, "Authorization"), std::string("Basic dXNlcjo5MDcx"));

    // An empty settings object changes nothing and is used here to read the state. It shows that
    // the accepted request really started a payment on the device.
    const Json state = setup.standin.control(Json::object());
    QCOMPARE(kx::json::stringFromJson(state["devices"], "CG1"), std::string("paymentOngoing"));
}

void CashGuardClientTest::acceptedOperations_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<bool>("accepted");

    const QString balanceDue = QStringLiteral("balanceDue");
    const QString login = QStringLiteral("login");
    const QString logout = QStringLiteral("logout");
    QTest::newRow("balance due accepted") << balanceDue << QByteArray(R"({"devices": {"CG1": "ready"}})") << true;
    // This row and the next two circle the accepting answer: "1" has the wrong value, "0\n" has an
    // extra character and "0" with 500 has the wrong status. All three are refusals.
    QTest::newRow("balance due answered 1")
        << balanceDue << QByteArray(R"({"answers": {"/balanceDueCG": {"status": 200, "body": "1"}}})") << false;
    QTest::newRow("balance due answered 0 and a line break")
        << balanceDue << QByteArray(R"({"answers": {"/balanceDueCG": {"status": 200, "body": "0\n"}}})") << false;
    QTest::newRow("balance due 0 with status 500")
        << balanceDue << QByteArray(R"({"answers": {"/balanceDueCG": {"status": 500, "body": "0"}}})") << false;
    QTest::newRow("balance due while logged out") << balanceDue << QByteArray("{}") << false;
    QTest::newRow("balance due refused connection") << balanceDue << QByteArray(R"({"fault": "refuse"})") << false;
    QTest::newRow("login accepted") << login << QByteArray("{}") << true;
    QTest::newRow("login during a payment")
        << login << QByteArray(R"({"paymentMs": 60000, "devices": {"CG1": "paymentOngoing"}})") << false;
    QTest::newRow("login with 401") << login << QByteArray(R"({"fault": "unauthorized"})") << false;
    QTest::newRow("login refused connection") << login << QByteArray(R"({"fault": "refuse"})") << false;
    QTest::newRow("logout accepted") << logout << QByteArray(R"({"devices": {"CG1": "ready"}})") << true;
    // False means that no acceptance arrived, not that the device is still logged in: the request
    // had reached the server before the connection broke.
    QTest::newRow("logout reset mid-answer") << logout << QByteArray(R"({"fault": "reset"})") << false;
}

void CashGuardClientTest::acceptedOperations()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, control);
    QFETCH(bool, accepted);

    Setup setup;
    QVERIFY(setup.start());
    QVERIFY(setup.control(control));
    const QString password = setup.password();
    CashGuardService& service = setup.service();

    // Starts as the opposite of the expected value, so a branch that left it unassigned would fail
    // the comparison.
    bool result = !accepted;
    // Any name other than "balanceDue" and "login" ends in the logout branch, so a new operation
    // in the rows needs its own branch here.
    if (operation == QLatin1String("balanceDue"))
        result = QCoro::waitFor(service.requestBalanceDueCG(setup.device, password, "T-1", 1250));
    else if (operation == QLatin1String("login"))
        result = QCoro::waitFor(service.requestLoginCG(setup.device, password));
    else
        result = QCoro::waitFor(service.requestLogoutCG(setup.device, password));
    QCOMPARE(result, accepted);
}

void CashGuardClientTest::loginAndLogout_moveTheDevice()
{
    Setup setup;
    QVERIFY(setup.start());
    CashGuardService& service = setup.service();
    const QString password = setup.password();

    // No control call comes before this, so the device is in its starting state, logged out.
    QCOMPARE_NAMES(QCoro::waitFor(service.requestDeviceStatus(setup.device, password)).status(),
                   CashGuardDeviceStatus::deviceLoggedOut);
    QVERIFY(QCoro::waitFor(service.requestLoginCG(setup.device, password)));
    const CashGuardDeviceStatusData loggedIn = QCoro::waitFor(service.requestDeviceStatus(setup.device, password));
    QCOMPARE_NAMES(loggedIn.availability, CashGuardAvailability::available);
    QCOMPARE_NAMES(loggedIn.status(), CashGuardDeviceStatus::deviceReady);
    QVERIFY(QCoro::waitFor(service.requestLogoutCG(setup.device, password)));
    const CashGuardDeviceStatusData loggedOut = QCoro::waitFor(service.requestDeviceStatus(setup.device, password));
    // Being unavailable does not hide the reason: the status request still fetches deviceLoggedOut
    // from the server.
    QCOMPARE_NAMES(loggedOut.availability, CashGuardAvailability::unavailable);
    QCOMPARE_NAMES(loggedOut.status(), CashGuardDeviceStatus::deviceLoggedOut);
}

void CashGuardClientTest::changedCredentials_usedByNextRequest_data()
{
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<QString>("changed");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("authorization");

    QTest::newRow("password") << QByteArray(R"({"password": "n3w-Secret"})") << "password"
                              << "n3w-Secret" << QByteArray("Basic dXNlcjpuM3ctU2VjcmV0");
    QTest::newRow("empty password") << QByteArray(R"({"password": ""})") << "password"
                                    << "" << QByteArray("Basic dXNlcjo=");
    QTest::newRow("user name") << QByteArray(R"({"user": "kasse"})") << "user"
                               << "kasse" << QByteArray("Basic a2Fzc2U6OTA3MQ==");
}

void CashGuardClientTest::changedCredentials_usedByNextRequest()
{
    QFETCH(QByteArray, control);
    QFETCH(QString, changed);
    QFETCH(QString, value);
    QFETCH(QByteArray, authorization);

    Setup setup;
    QVERIFY(setup.start());
    CashGuardService& service = setup.service();
    QVERIFY(setup.control(control));
    // The server now wants the new credentials: the old ones are refused.
    QVERIFY(!QCoro::waitFor(service.requestLoginCG(setup.device, setup.password())));

    // The write result is dropped because it only tells whether the password outlasts a restart;
    // the service uses the new one either way.
    if (changed == QLatin1String("password")) {
        (void)QCoro::waitFor(service.persistPassword(value));
    } else {
        CashGuardConfig config = service.config();
        config.username = value.toStdString();
        service.persistConfig(config);
    }
    // The password is an argument of the request, so it has to be read again here; a value kept
    // from before the change would be refused once more.
    QVERIFY(QCoro::waitFor(service.requestLoginCG(setup.device, setup.password())));
    const std::vector<Json> requests = setup.standin.requests();
    // The refused login and the accepted one. back() below is therefore the request made with the
    // new credentials.
    QCOMPARE(requests.size(), std::size_t(2));
    QCOMPARE(QByteArray::fromStdString(header(requests.back(), "Authorization")), authorization);
}

// The limits for the two silent faults are derived from the client's own timeouts, so they follow
// when those change. The lower limit, 300 ms under the timeout, shows that the timeout ended the
// wait and not some earlier error; the upper one leaves 3000 ms for a slow machine. A refused or
// reset connection fails by itself and needs no minimum.
void CashGuardClientTest::faults_endAsOfflineWithinBound_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<qint64>("atLeastMs");
    QTest::addColumn<qint64>("atMostMs");

    const qint64 connectMs = CashGuardHttpClient::connectTimeout.count();
    const qint64 answerMs = CashGuardHttpClient::answerTimeout.count();
    QTest::newRow("connection refused") << "refuse" << qint64(0) << qint64(2000);
    QTest::newRow("reset mid-answer") << "reset" << qint64(0) << qint64(2000);
    // "blackhole" tests the connect timeout and "hang" the answer timeout, so each of the two is
    // measured separately.
    QTest::newRow("no connection") << "blackhole" << connectMs - 300 << connectMs + 3000;
    QTest::newRow("no answer") << "hang" << answerMs - 300 << answerMs + 3000;
}

void CashGuardClientTest::faults_endAsOfflineWithinBound()
{
    QFETCH(QString, fault);
    QFETCH(qint64, atLeastMs);
    QFETCH(qint64, atMostMs);

    Setup setup;
    QVERIFY(setup.start());
    QVERIFY(setup.control(R"({"devices": {"CG1": "ready"}})"));
    const QString password = setup.password();
    CashGuardService& service = setup.service();
    // A kept-alive connection from an earlier request must not escape the fault.
    QCOMPARE_NAMES(QCoro::waitFor(service.requestDeviceAvailability(setup.device, password)),
                   CashGuardAvailability::available);

    QVERIFY(!setup.standin.control(Json{{"fault", fault.toStdString()}}).is_null());
    // Started after the control call, so that its round trip does not count towards the measured
    // time.
    QElapsedTimer clock;
    clock.start();
    QCOMPARE_NAMES(QCoro::waitFor(service.requestDeviceAvailability(setup.device, password)),
                   CashGuardAvailability::serverOffline);
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed >= atLeastMs && elapsed <= atMostMs, qPrintable(QString::number(elapsed)));

    // Once the server behaves again, so does the client.
    QVERIFY(setup.control(R"({"fault": "none"})"));
    // The last control call names only the fault, so CG1 is still ready. The same service object
    // must see that without being restarted.
    QCOMPARE_NAMES(QCoro::waitFor(service.requestDeviceAvailability(setup.device, password)),
                   CashGuardAvailability::available);
}

// A caller still waiting on a request when the service is torn down gets its answer, instead of
// waiting for ever and holding its whole call chain in memory.
void CashGuardClientTest::serviceGoneDuringRequest_requestEndsUnaccepted()
{
    Setup setup;
    QVERIFY(setup.start());
    QVERIFY(setup.control(R"({"devices": {"CG1": "ready"}})"));
    // Read before the fault is set and passed on as a value, so that only the payment request is
    // left waiting.
    const QString password = setup.password();
    QVERIFY(setup.control(R"({"fault": "hang"})"));

    // Empty means no answer yet, which a plain bool could not tell apart from a refusal.
    std::optional<bool> accepted;
    // The coroutine starts at once and runs up to its first wait. waitFor() cannot be used here,
    // as it would block until the answer and leave no chance to destroy the service in between.
    QCoro::Task<bool> paying = setup.service().requestBalanceDueCG(setup.device, password, "T-1", 500);
    auto recorded = paying.then([&accepted](bool result) { accepted = result; });
    QTest::qWait(300); // the request is out and waiting for its answer
    // Proves that the request is still open; otherwise the reset below would test nothing.
    QVERIFY(!accepted);
    setup.fixture.service.reset();
    // The macro keeps the event loop running while it checks, so the waiting coroutine gets the
    // chance to resume and deliver its result.
    QTRY_VERIFY_WITH_TIMEOUT(accepted.has_value(), 2000);
    QCOMPARE(*accepted, false);
}

void CashGuardClientTest::storedConfigThatRedirects_isKeptButNothingIsSent_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("path");
    // Joined as text, each of these would reach the stand-in at 127.0.0.1 with the password.
    QTest::newRow("user part before the host")
        << QStringLiteral("localhost@127.0.0.1") << QStringLiteral("/CashGuardWebAPI");
    QTest::newRow("path and query in the server")
        << QStringLiteral("127.0.0.1:%1/CashGuardWebAPI/loginCG?") << QStringLiteral("/CashGuardWebAPI");
    // Joined as text with the endpoint "/askStatusCG", this would give
    // "/CashGuardWebAPI/loginCG?x=/askStatusCG": a status request would arrive as a login.
    QTest::newRow("query in the path") << QStringLiteral("127.0.0.1") << QStringLiteral("/CashGuardWebAPI/loginCG?x=");
}

void CashGuardClientTest::storedConfigThatRedirects_isKeptButNothingIsSent()
{
    QFETCH(QString, server);
    QFETCH(QString, path);
    StandinProcess standin({QStringLiteral("--logged-in")});
    QVERIFY(standin.isRunning());
    ServiceFixture fixture;
    // QString::arg() prints a warning when the text has no place marker, hence the check first.
    const QString serverText = server.contains(QStringLiteral("%1")) ? server.arg(standin.port()) : server;
    // Written straight to the storage, past persistConfig(), to act as a setting that is already
    // there at startup. The text is kept for the exact comparison at the end.
    const QString stored = QString::fromStdString(Json{
        {"server", serverText.toStdString()},
        {"port", standin.port()},
        {"path", path.toStdString()},
        {"username", "user"}}.dump());
    // Must come before start(), so that the service finds this configuration when it is created.
    QVERIFY(QCoro::waitFor(fixture.storage->set(settings::cashGuardConfig, stored)));
    QVERIFY(fixture.start());

    // Read and shown as it is.
    CashGuardService& service = *fixture.service;
    QCOMPARE(QString::fromStdString(service.config().server), serverText);
    QVERIFY(!service.config().valid());

    LogRecorder log("CashGuardService");
    const CashGuardDevice device{"device-1", "Kasse 1", "CG1"};
    const QString password = QCoro::waitFor(service.getPassword());
    QVERIFY(!QCoro::waitFor(service.requestLoginCG(device, password)));
    // To the caller, an invalid configuration looks the same as a server that cannot be reached.
    QCOMPARE_NAMES(QCoro::waitFor(service.requestDeviceStatus(device, password)).status(),
                   CashGuardDeviceStatus::serverOffline);
    // Covers both calls above, the login and the status request.
    QVERIFY(standin.requests().empty());
    QVERIFY(log.text().contains(QStringLiteral("/loginCG not sent, the configuration is not valid")));
    QVERIFY(!log.text().contains(password));
    // Nothing was deleted.
    QCOMPARE(fixture.storage->initAndGet(settings::cashGuardConfig), stored);
}

// Creates a QCoreApplication, which gives the event loop that waitFor(), the timers and the
// network need, without requiring a display.
QTEST_GUILESS_MAIN(CashGuardClientTest)
#include "CashGuardClientTest.moc"
