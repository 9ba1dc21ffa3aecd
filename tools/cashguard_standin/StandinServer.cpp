/*
 * Serves the simulated cash devices over HTTP, with faults and scripted answers that can be
 * switched while it runs. Each connection gets a buffer in _buffers; onReadyRead() cuts requests
 * out of it, and handle() passes paths beginning with "/_" to the control side and the rest to
 * handleApi(). An entry in _buffers is what marks a socket as still being read, so removing it
 * ends the handling of further requests. After start(), applyFault() decides when the API port
 * closes and reopens. Everything runs on one event loop, without locks.
 */
#include "StandinServer.h"

#include "kx_json/kx_json.h"

#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace {
using kx::json::Json;

// This is QTcpServer's own default, set again after a blackhole fault has reduced the queue to
// zero.
constexpr int normalBacklog = 50;

// Recorded requests and echoed texts may hold bytes that are not UTF-8. The default dump() throws
// on those; this one puts a replacement character in their place.
QByteArray dumpSafely(const Json& json)
{
    return QByteArray::fromStdString(json.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// The bytes are copied unchanged, without any conversion; what is not UTF-8 is dealt with only in
// dumpSafely().
std::string latin(const QByteArray& bytes)
{
    return bytes.toStdString();
}
} // namespace

StandinServer::StandinServer(Settings settings, QObject* parent)
    : QObject(parent), _settings(std::move(settings)), _devices([this](const QByteArray& line) { log(line); })
{
    // Both ports share the same handling; the flag tells the later steps whether a connection may
    // reach the API at all.
    connect(&_api, &QTcpServer::newConnection, this, [this] { onNewConnection(&_api, false); });
    connect(&_control, &QTcpServer::newConnection, this, [this] { onNewConnection(&_control, true); });
}

StandinServer::~StandinServer() = default;

std::optional<StandinServer::Fault> StandinServer::faultFromName(const QString& name)
{
    // A new fault has to be added to this list as well as to faultName(). An unknown name gives
    // nothing, and applyControl() then keeps the current fault.
    for (Fault fault : {Fault::none, Fault::refuse, Fault::blackhole, Fault::hang, Fault::unauthorized, Fault::garbage,
                        Fault::reset}) {
        if (name == faultName(fault))
            return fault;
    }
    return std::nullopt;
}

QString StandinServer::faultName(Fault fault)
{
    switch (fault) {
    case Fault::none:
        return QStringLiteral("none");
    case Fault::refuse:
        return QStringLiteral("refuse");
    case Fault::blackhole:
        return QStringLiteral("blackhole");
    case Fault::hang:
        return QStringLiteral("hang");
    case Fault::unauthorized:
        return QStringLiteral("unauthorized");
    case Fault::garbage:
        return QStringLiteral("garbage");
    case Fault::reset:
        return QStringLiteral("reset");
    }
    return {};
}

void StandinServer::log(const QByteArray& line) const
{
    const QByteArray text = "cashguard_standin: " + line + '\n';
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    // Standard output is buffered in blocks when it goes to a pipe or file; without the flush a
    // reader would see the lines late.
    std::fflush(stdout);
}

bool StandinServer::start(const QHostAddress& address, quint16 port, int controlPort)
{
    _address = address;
    if (!_api.listen(address, port)) {
        log("cannot listen on port " + QByteArray::number(port) + ": " + _api.errorString().toUtf8());
        return false;
    }
    // With port 0 the system picks one. The real number is kept, because openApiPort() must come
    // back on the port the clients already know.
    _port = _api.serverPort();
    // A negative control port means none is opened; the control paths are still served on the API
    // port.
    if (controlPort >= 0 && !_control.listen(address, static_cast<quint16>(controlPort))) {
        log("cannot listen on control port " + QByteArray::number(controlPort) + ": " +
            _control.errorString().toUtf8());
        return false;
    }
    // The initial fault is taken out of the settings first: applyFault() returns early when old
    // and new are equal and would otherwise do nothing.
    const Fault initial = _settings.fault;
    _settings.fault = Fault::none;
    applyFault(initial);
    return true;
}

void StandinServer::openApiPort(int backlog)
{
    _api.close();
    // The backlog only takes effect at the next listen(), hence the close before it and the new
    // listen() after it.
    _api.setListenBacklogSize(backlog);
    if (!_api.listen(_address, _port))
        log("cannot listen on port " + QByteArray::number(_port) + ": " + _api.errorString().toUtf8());
}

void StandinServer::dropSocket(QTcpSocket* socket)
{
    // The entries go first because abort() can emit disconnected at once, and that handler removes
    // the same ones; a second removal does nothing. deleteLater() is needed as this may run inside
    // one of the socket's own signals.
    _buffers.remove(socket);
    _apiSockets.removeAll(socket);
    socket->abort();
    socket->deleteLater();
}

void StandinServer::closeApiConnections()
{
    // dropSocket() removes entries from _apiSockets, so the loop walks a copy.
    const QList<QTcpSocket*> sockets = _apiSockets;
    for (QTcpSocket* socket : sockets)
        dropSocket(socket);
}

void StandinServer::applyFault(Fault fault)
{
    const Fault before = _settings.fault;
    _settings.fault = fault;
    // Setting the same fault twice must not repeat its work, such as opening further filler
    // connections.
    if (before == fault)
        return;
    log("fault: " + faultName(fault).toUtf8() +
        (_settings.faultEndpoint.isEmpty() ? QByteArray() : " on " + _settings.faultEndpoint.toUtf8()));

    if (before == Fault::blackhole)
        _fillers.clear();
    if (fault == Fault::refuse) {
        // Kept-alive connections must go too, or a client would still be served through them.
        _api.close();
        closeApiConnections();
    } else if (fault == Fault::blackhole) {
        closeApiConnections();
        // One connection fills an accept queue of length zero; the kernel drops every later SYN, so
        // clients wait in their connect until they give up.
        openApiPort(0);
        // This comes after listen() because it acts on the listening socket. If the server went on
        // accepting, the queue would empty again and clients would get through.
        _api.pauseAccepting();
        for (int i = 0; i < 2; ++i) {
            auto filler = std::make_unique<QTcpSocket>();
            filler->connectToHost(_address, _port);
            // The fillers have to live as long as the fault: destroying one closes its connection,
            // which would give up its hold on the queue.
            _fillers.push_back(std::move(filler));
        }
    } else if (before == Fault::refuse || before == Fault::blackhole) {
        // Any change away from refuse or blackhole ends here, also one to a fault on requests:
        // refuse to hang reopens the port, while hang to none leaves it as it is.
        openApiPort(normalBacklog);
        _api.resumeAccepting();
    }
}

void StandinServer::onNewConnection(QTcpServer* server, bool controlOnly)
{
    // One signal may stand for several waiting connections, so the queue is emptied each time.
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        _buffers.insert(socket, {});
        // Connections of the control port are left out, so that closeApiConnections() doesn't cut
        // the line over which the fault can be lifted again.
        if (!controlOnly)
            _apiSockets.append(socket);
        connect(socket, &QTcpSocket::readyRead, this,
                [this, socket, controlOnly] { onReadyRead(socket, controlOnly); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            _buffers.remove(socket);
            _apiSockets.removeAll(socket);
            socket->deleteLater();
        });
    }
}

void StandinServer::onReadyRead(QTcpSocket* socket, bool controlOnly)
{
    auto it = _buffers.find(socket);
    if (it == _buffers.end())
        return; // hung or being reset: nothing more is read
    it->append(socket->readAll());
    for (;;) {
        // The entry is looked up again on each turn: handle() may have removed it, for a hang, a
        // closing answer or a fault that dropped the socket, and an old iterator would then be
        // invalid.
        it = _buffers.find(socket);
        if (it == _buffers.end())
            return;
        HttpRequest request;
        const HttpRequestReader::Result result = HttpRequestReader::take(*it, request);
        if (result == HttpRequestReader::Result::incomplete)
            return;
        if (result != HttpRequestReader::Result::complete) {
            // After a request that can't be read there is no telling where the next one starts, so
            // the connection is closed once the answer has been sent.
            const int status = result == HttpRequestReader::Result::tooLarge ? 413 : 400;
            socket->write(httpAnswer(status, "text/plain; charset=utf-8", reasonPhrase(status), false));
            socket->disconnectFromHost();
            _buffers.remove(socket);
            log("bad request -> " + QByteArray::number(status));
            return;
        }
        handle(socket, request, controlOnly);
    }
}

void StandinServer::answer(QTcpSocket* socket, const HttpRequest& request, int status, const QByteArray& contentType,
                           const QByteArray& body, const std::vector<QByteArray>& extraHeaders)
{
    const bool keepAlive = request.keepAlive();
    socket->write(httpAnswer(status, contentType, body, keepAlive, extraHeaders));
    if (!keepAlive) {
        // Without its buffer the socket takes no further requests, even if more bytes arrive
        // before the connection is down. disconnectFromHost() still sends what has been written.
        _buffers.remove(socket);
        socket->disconnectFromHost();
    }
}

// Only API answers go through here; control answers call answer() directly and are not delayed.
// The timer's function holds copies of the request and the texts, since the originals are gone by
// the time it runs.
void StandinServer::answerApi(QTcpSocket* socket, const HttpRequest& request, int status, const QByteArray& contentType,
                              const QByteArray& body, const std::vector<QByteArray>& extraHeaders)
{
    if (_settings.delayMs <= 0) {
        answer(socket, request, status, contentType, body, extraHeaders);
        return;
    }
    // The socket is the timer's context: a client that gives up first takes the answer with it.
    QTimer::singleShot(_settings.delayMs, socket, [this, socket, request, status, contentType, body, extraHeaders] {
        answer(socket, request, status, contentType, body, extraHeaders);
    });
}

void StandinServer::handle(QTcpSocket* socket, const HttpRequest& request, bool controlOnly)
{
    const QByteArray target = request.target.split('?').first();
    // Control paths are tested first, so no configured path can hide them, and they work on both
    // ports.
    if (target.startsWith("/_")) {
        handleControl(socket, request);
        return;
    }
    const QByteArray prefix = _settings.path.toUtf8();
    if (controlOnly || !target.startsWith(prefix)) {
        answer(socket, request, 404, "text/plain; charset=utf-8", "Not Found");
        log(request.method + ' ' + target + " -> 404");
        return;
    }
    // With the path "/api" a request for "/api/loginCG" arrives there as "/loginCG", the form that
    // fault endpoints, scripted answers and the simulator compare with.
    handleApi(socket, request, target.mid(prefix.size()));
}

void StandinServer::record(const HttpRequest& request)
{
    Json headers = Json::object();
    // The headers become an object, so of several with the same spelling only the last is kept.
    for (const auto& [name, value] : request.headers)
        headers[latin(name)] = latin(value);
    Json entry = Json::object();
    entry["method"] = latin(request.method);
    entry["path"] = latin(request.target);
    entry["headers"] = std::move(headers);
    entry["body"] = latin(request.body);
    _requests.push_back(std::move(entry));
}

bool StandinServer::authorised(const HttpRequest& request) const
{
    // For user "a" and password "b" the expected header is "Basic YTpi", the Base64 form of "a:b".
    // The comparison is exact, including the case of "Basic".
    const QByteArray expected = "Basic " + (_settings.user + QLatin1Char(':') + _settings.password).toUtf8().toBase64();
    return request.header("Authorization") == expected;
}

void StandinServer::handleApi(QTcpSocket* socket, const HttpRequest& request, const QByteArray& endpoint)
{
    // Recorded before anything can refuse it, so a test also sees the requests that met a fault or
    // a 401. The entries stay until DELETE /_requests.
    record(request);
    // An unreadable body is not refused yet: faults, the credentials, the method and scripted
    // answers come first and don't need it. Until then it only supplies the cID for the log, with
    // "?" when there is none.
    const std::optional<Json> body = kx::json::parseLimited(std::string_view(request.body.data(), request.body.size()));
    const QByteArray cId =
        body && body->is_object() ? QByteArray::fromStdString(kx::json::stringFromJson(*body, "cID")) : "?";
    const QByteArray what = request.method + ' ' + request.target + " cID=" + cId;

    // An empty fault endpoint means that the fault applies to each API request.
    const bool faulty = _settings.fault != Fault::none &&
                        (_settings.faultEndpoint.isEmpty() || _settings.faultEndpoint.toUtf8() == endpoint);
    if (faulty) {
        switch (_settings.fault) {
        case Fault::hang:
            // The connection itself stays open until the client gives up or a connection fault
            // closes it.
            _buffers.remove(socket); // read nothing more, answer never
            log(what + " -> (no answer)");
            return;
        case Fault::unauthorized:
            answerApi(socket, request, 401, "text/plain; charset=utf-8", "Unauthorized",
                      {"WWW-Authenticate: Basic realm=\"CashGuard\""});
            log(what + " -> 401 (fault)");
            return;
        case Fault::garbage:
            // Status and content type look right, but the bytes are neither UTF-8 nor JSON, so the
            // client notices only on parsing. The explicit length must match the bytes of the
            // literal.
            answerApi(socket, request, 200, "application/json; charset=utf-8",
                      QByteArray("\xff\xfe{\"webStatus\x80\xc3(", 16));
            log(what + " -> 200 garbage");
            return;
        case Fault::reset:
            resetMidAnswer(socket);
            log(what + " -> reset mid-answer");
            return;
        default:
            break; // refuse and blackhole act on connections, not requests
        }
    }

    if (!authorised(request)) {
        answerApi(socket, request, 401, "text/plain; charset=utf-8", "Unauthorized",
                  {"WWW-Authenticate: Basic realm=\"CashGuard\""});
        log(what + " -> 401");
        return;
    }
    if (request.method != "POST") {
        answerApi(socket, request, 405, "text/plain; charset=utf-8", "Method Not Allowed", {"Allow: POST"});
        log(what + " -> 405");
        return;
    }
    // A scripted answer replaces the simulator, so the device's state doesn't change. It also
    // works for endpoints the simulator doesn't know.
    if (auto scripted = _scripted.find(endpoint); scripted != _scripted.end()) {
        answerApi(socket, request, scripted->second.status, "text/plain; charset=utf-8", scripted->second.body);
        log(what + " -> " + QByteArray::number(scripted->second.status) + " (scripted) " + scripted->second.body);
        return;
    }
    if (!body || !body->is_object()) {
        answerApi(socket, request, 400, "text/plain; charset=utf-8", "Bad Request");
        log(what + " -> 400");
        return;
    }
    // The device changes state now, even if answerApi() delays the answer; a delayed status
    // therefore shows the state at the request's arrival.
    const std::optional<DeviceSimulator::Answer> result = _devices.handle(endpoint, *body);
    if (!result) {
        answerApi(socket, request, 404, "text/plain; charset=utf-8", "Not Found");
        log(what + " -> 404");
        return;
    }
    answerApi(socket, request, result->status, result->contentType, result->body);
    log(what + " -> " + QByteArray::number(result->status) + ' ' + result->body);
}

void StandinServer::resetMidAnswer(QTcpSocket* socket)
{
    _buffers.remove(socket);
    // The header promises 64 body bytes and only 22 follow, so the client is still waiting for the
    // remaining 42 when the reset comes.
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: 64\r\n\r\n"
                  "{\"webStatus\": 0, \"exte");
    // write() only fills Qt's buffer; flush() passes the bytes to the system at once.
    socket->flush();
    // Give the partial answer time to leave, then close with a zero linger time: the peer gets a reset.
    QTimer::singleShot(100, socket, [this, socket] {
        struct linger hard
        {
        };
        // Linger switched on with a time of zero makes the close send a reset instead of an
        // orderly end. It must be set before dropSocket(), which closes the descriptor.
        hard.l_onoff = 1;
        hard.l_linger = 0;
#ifdef Q_OS_WIN
        const auto descriptor = static_cast<SOCKET>(socket->socketDescriptor());
#else
        const auto descriptor = static_cast<int>(socket->socketDescriptor());
#endif
        ::setsockopt(descriptor, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&hard), sizeof hard);
        dropSocket(socket);
    });
}

// This is not const because describing the devices also moves payments on whose time has run out.
Json StandinServer::describe()
{
    Json settings = Json::object();
    settings["path"] = _settings.path.toStdString();
    settings["user"] = _settings.user.toStdString();
    settings["fault"] = faultName(_settings.fault).toStdString();
    settings["faultEndpoint"] = _settings.faultEndpoint.toStdString();
    settings["delayMs"] = _settings.delayMs;
    settings["paymentOutcome"] = _devices.paymentSucceeds() ? "success" : "fail";
    settings["paymentMs"] = _devices.paymentMs();
    settings["loggedIn"] = _devices.startLoggedIn();
    Json answers = Json::object();
    for (const auto& [endpoint, scripted] : _scripted)
        answers[endpoint.toStdString()] = Json{{"status", scripted.status}, {"body", scripted.body.toStdString()}};
    settings["answers"] = std::move(answers);
    settings["devices"] = _devices.describe();
    return settings;
}

// Members that are absent leave their setting alone. The order counts: payment settings and
// forgetDevices come before "devices", so {"forgetDevices": true, "paymentMs": 100, "devices":
// {"7": "paymentOngoing"}} first drops the old devices and then starts a 100 ms payment on a new
// one.
Json StandinServer::applyControl(const Json& control)
{
    if (control.contains("path"))
        _settings.path =
            QString::fromStdString(kx::json::stringFromJson(control, "path", _settings.path.toStdString()));
    if (control.contains("user"))
        _settings.user = QString::fromStdString(kx::json::stringFromJson(control, "user"));
    if (control.contains("password"))
        _settings.password = QString::fromStdString(kx::json::stringFromJson(control, "password"));
    // Whatever is not exactly "fail" counts as success.
    if (control.contains("paymentOutcome"))
        _devices.setPaymentSucceeds(kx::json::stringFromJson(control, "paymentOutcome") != "fail");
    if (control.contains("paymentMs"))
        _devices.setPaymentMs(kx::json::intFromJson(control, "paymentMs", _devices.paymentMs()));
    if (control.contains("loggedIn"))
        _devices.setStartLoggedIn(kx::json::boolFromJson(control, "loggedIn"));
    if (kx::json::boolFromJson(control, "forgetDevices"))
        _devices.forgetAll();
    if (auto devices = control.find("devices"); devices != control.end() && devices->is_object()) {
        for (const auto& [cId, state] : devices->items()) {
            // An unknown name, or a state that is not text, is skipped without an error; the
            // returned state shows what took effect.
            if (const auto parsed = DeviceSimulator::stateFromName(state.is_string() ? state.get<std::string>() : ""))
                _devices.force(cId, *parsed);
        }
    }
    if (auto answers = control.find("answers"); answers != control.end() && answers->is_object()) {
        // The new set replaces the old one as a whole, so an empty object removes all scripted
        // answers.
        _scripted.clear();
        for (const auto& [endpoint, scripted] : answers->items()) {
            if (scripted.is_object())
                _scripted[QByteArray::fromStdString(endpoint)] = {
                    static_cast<int>(kx::json::intFromJson(scripted, "status", 200)),
                    QByteArray::fromStdString(kx::json::stringFromJson(scripted, "body"))};
        }
    }
    if (control.contains("delayMs"))
        _settings.delayMs = static_cast<int>(std::max<std::int64_t>(0, kx::json::intFromJson(control, "delayMs")));
    // Set before the fault, since applyFault() names the endpoint in its log line. Given alone, it
    // moves a fault that is already active to another endpoint.
    if (control.contains("faultEndpoint"))
        _settings.faultEndpoint = QString::fromStdString(kx::json::stringFromJson(control, "faultEndpoint"));
    if (control.contains("fault")) {
        if (const auto fault = faultFromName(QString::fromStdString(kx::json::stringFromJson(control, "fault"))))
            applyFault(*fault);
    }
    return describe();
}

// Control requests are neither recorded nor delayed, and the faults on requests don't touch them,
// so a test can still inspect and change the server during a hang.
void StandinServer::handleControl(QTcpSocket* socket, const HttpRequest& request)
{
    const QByteArray target = request.target.split('?').first();
    const QByteArray json = "application/json; charset=utf-8";
    if (target == "/_control" && request.method == "POST") {
        const std::optional<Json> control =
            kx::json::parseLimited(std::string_view(request.body.data(), request.body.size()));
        if (!control || !control->is_object()) {
            answer(socket, request, 400, "text/plain; charset=utf-8", "expected a JSON object");
            return;
        }
        const Json state = applyControl(*control);
        log("control " + dumpSafely(*control));
        // Setting refuse or blackhole through the API port drops this very socket. deleteLater()
        // keeps the object alive for this call, but the answer goes nowhere, so such a change
        // needs the control port to be confirmed.
        answer(socket, request, 200, json, dumpSafely(state));
        return;
    }
    if (target == "/_state" && request.method == "GET") {
        answer(socket, request, 200, json, dumpSafely(describe()));
        return;
    }
    if (target == "/_requests" && request.method == "GET") {
        Json list = Json::array();
        for (const Json& entry : _requests)
            list.push_back(entry);
        answer(socket, request, 200, json, dumpSafely(list));
        return;
    }
    if (target == "/_requests" && request.method == "DELETE") {
        // Clearing between steps lets a test look at just the requests that its next step causes.
        _requests.clear();
        answer(socket, request, 200, json, "[]");
        return;
    }
    // A known control path with another method ends here as well, with 404 and not 405.
    answer(socket, request, 404, "text/plain; charset=utf-8", "Not Found");
}
