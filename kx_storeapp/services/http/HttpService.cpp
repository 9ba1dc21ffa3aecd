#include "services/http/HttpService.h"

#include "AppVersion.h"
#include "async/Guarded.h"
#include "entities/transaction/TransactionStartRequest.h"
#include "entities/transaction/TransactionStartResponse.h"
#include "entities/transaction/TransactionStatusRequest.h"
#include "entities/transaction/TransactionStatusResponse.h"
#include "kx_json/kx_json.h"
#include "kx_storage_repository/KxStorageRepository.h"
#include "kxstore_common/customer_display_payloads/CustomerDisplayMessage.h"
#include "logging/Logging.h"

#include <QLoggingCategory>
#include <QTcpSocket>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcHttp, "HttpService")

using kx::async::guarded;
using kx::json::Json;

// Methods are compared without regard to case, in ASCII: no locale, no copy.
bool isMethod(std::string_view method, std::string_view lowerName)
{
    return method.size() == lowerName.size() &&
           std::equal(method.begin(), method.end(), lowerName.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

// The operation of a "/<device>/<operation>" path without decoding it, for a path without escapes;
// anything else goes through pathSegments().
std::optional<std::string_view> plainOperation(std::string_view target)
{
    const std::string_view path = target.substr(0, target.find_first_of("?#"));
    if (path.size() < 2 || path.front() != '/' || path.find('%') != std::string_view::npos)
        return std::nullopt;
    const std::size_t slash = path.find('/', 1);
    if (slash == std::string_view::npos || path.find('/', slash + 1) != std::string_view::npos)
        return std::nullopt;
    return path.substr(slash + 1);
}

// The device and operation of a "/<device>/<operation>" path without escapes, viewed in the target.
std::optional<std::pair<std::string_view, std::string_view>> plainSegments(std::string_view target)
{
    const std::optional<std::string_view> operation = plainOperation(target);
    if (!operation)
        return std::nullopt;
    return std::pair(target.substr(1, static_cast<std::size_t>(operation->data() - target.data()) - 2), *operation);
}

// The path's segments, percent-decoded; the query is ignored. "/a/b/" has three segments, "/" none.
std::vector<std::string> pathSegments(const std::string& target)
{
    std::string_view path(target);
    path = path.substr(0, path.find_first_of("?#"));
    std::vector<std::string> segments;
    if (path.empty() || path == "/")
        return segments;
    if (path.front() == '/')
        path.remove_prefix(1);
    segments.reserve(2);
    while (true) {
        const std::size_t slash = path.find('/');
        const std::string_view raw = path.substr(0, slash);
        // Most segments hold no escape; they are taken as they are, without a round trip through QString.
        if (raw.find('%') == std::string_view::npos)
            segments.emplace_back(raw);
        else
            segments.push_back(
                QUrl::fromPercentEncoding(QByteArray(raw.data(), static_cast<qsizetype>(raw.size()))).toStdString());
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return segments;
}

// A line for every call: straight to the log, without a format string or a text stream.
void debugLine(std::string_view operation, std::string_view text)
{
    kx::logging::debugLine(lcHttp(), operation, text);
}

// Start and status bodies are read one character per byte.
std::string latin1ToUtf8(const std::string& bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (unsigned char byte : bytes) {
        if (byte < 0x80) {
            text += static_cast<char>(byte);
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

Json requestToJson(const std::string& text)
{
    std::optional<Json> decoded = kx::json::parseLimited(text);
    if (!decoded || !decoded->is_object()) {
        qDebug().noquote() << u"_requestToJson(): catched exception on jsonDecode(): "_s +
                                  (decoded ? u"not a JSON object"_s : u"invalid JSON"_s);
        return Json::object();
    }
    return std::move(*decoded);
}

QHostAddress listenAddress(bool acceptOtherComputers)
{
    // The POS runs on the till itself; the shop's network reaches the interface only when asked for.
    return QHostAddress(acceptOtherComputers ? QHostAddress::AnyIPv4 : QHostAddress::LocalHost);
}

HttpResponse notAcceptable()
{
    return {406, {}};
}

// Connections stay well below the descriptor limit, with room for files and the other sockets. At the
// limit accepting fails, and Qt reports that only while its listening socket has seen no other error:
// once an accept has found the queue empty, a later failure passes for temporary, is neither reported
// nor paused, and accepting spins at full speed until descriptors are free again.
int defaultMaxConnections()
{
#ifdef Q_OS_UNIX
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const auto descriptors = static_cast<long long>(limit.rlim_cur);
        return static_cast<int>(std::clamp(descriptors - std::min(descriptors / 2, 64LL), 1LL, 100'000LL));
    }
#endif
    return 10'000;
}
} // namespace

HttpService::HttpService(KxStorageRepository& storage, Handlers handlers, QObject* parent)
    : QObject(parent), _storage(storage), _handlers(std::move(handlers)),
      _defaultHeaders("Server: KxStoreApp " + std::string(appversion::text) +
                      "\r\n"
                      "Access-Control-Allow-Origin: *\r\n"
                      "Access-Control-Allow-Methods: POST, OPTIONS\r\n"
                      "Access-Control-Allow-Headers: Content-Type, *\r\n"
                      "content-type: application/json; charset=utf-8\r\n"),
      _maxConnections(defaultMaxConnections())
{
    _server = _makeListener();
}

std::unique_ptr<HttpListener> HttpService::_makeListener()
{
    auto listener = std::make_unique<HttpListener>();
    HttpListener* server = listener.get();
    // A connection left pending here at the limit makes the server stop accepting until it is taken.
    server->setMaxPendingConnections(1);
    // Served at once while there is room; beyond that, connections wait in the listener's pending list.
    server->hasRoom = [this, server] { return _openConnections < _maxConnections && !server->hasPendingConnections(); };
    connect(server, &HttpListener::accepted, this, &HttpService::_serve);
    connect(server, &QTcpServer::newConnection, this, &HttpService::_onNewConnection);
    // Running out of descriptors must not stop the server: accepting resumes by itself later.
    connect(server, &QTcpServer::acceptError, this, [server](QAbstractSocket::SocketError) {
        qCWarning(lcHttp).noquote() << u"acceptError(): "_s + server->errorString();
        server->pauseAccepting();
        QTimer::singleShot(100, server, [server] { server->resumeAccepting(); });
    });
    return listener;
}

HttpService::~HttpService() = default;

int HttpService::port()
{
    return static_cast<int>(_storage.initAndGet(settings::httpPort));
}

QString HttpService::theLink() const
{
    if (!_server->isListening())
        return {};
    QString host = _server->serverAddress().toString();
    if (host.startsWith(QLatin1String("0.")))
        host = QStringLiteral("127.0.0.1");
    return QStringLiteral("http://%1:%2/").arg(host).arg(_server->serverPort());
}

bool HttpService::acceptsOtherComputers()
{
    return _storage.initAndGet(settings::httpAcceptOtherComputers);
}

void HttpService::startListening()
{
    const int wanted = port();
    if (wanted < 0 || wanted > 65535 ||
        !_server->listen(listenAddress(acceptsOtherComputers()), static_cast<quint16>(wanted))) {
        qCDebug(lcHttp).noquote() << u"startListening(): ServerSocket.bind().onError(): "_s +
                                         (_server->isListening() ? QString() : _server->errorString()) +
                                         QStringLiteral(" (port %1)").arg(wanted);
        stopListening();
        return;
    }
    qCDebug(lcHttp).noquote() << QStringLiteral("startListening(): Fired up HTTP server on %1 port %2")
                                     .arg(_server->serverAddress().toString())
                                     .arg(_server->serverPort());
    emit changed();
}

void HttpService::stopListening()
{
    qCDebug(lcHttp) << "stopListening()";
    // Open connections are not cut: they finish their requests.
    _server->close();
    qCDebug(lcHttp) << "_cleanUp()";
    emit changed();
}

QCoro::Task<bool> HttpService::setPort(int newPort)
{
    return setListening(newPort, acceptsOtherComputers());
}

QCoro::Task<bool> HttpService::setListening(int newPort, bool acceptOtherComputers)
{
    if (newPort < 0 || newPort > 65535) {
        qCWarning(lcHttp).noquote() << QStringLiteral("setPort(): %1 is no port").arg(newPort);
        co_return false;
    }
    const QHostAddress address = listenAddress(acceptOtherComputers);
    const bool wasListening = _server->isListening();
    if (!wasListening || _server->serverPort() != newPort || _server->serverAddress() != address) {
        // The new port is bound before the old one is given up: a taken port must not leave the POS
        // without its server, nor change the stored setting. The same port on the other address cannot be
        // bound while the old one listens: that one lets go first and takes over again on a failure.
        const QHostAddress oldAddress = _server->serverAddress();
        const bool samePort = wasListening && _server->serverPort() == newPort;
        if (samePort)
            _server->close();
        std::unique_ptr<HttpListener> next = _makeListener();
        if (!next->listen(address, static_cast<quint16>(newPort))) {
            qCWarning(lcHttp).noquote()
                << QStringLiteral("setPort(): cannot listen on %1 port %2: ").arg(address.toString()).arg(newPort) +
                       next->errorString();
            if (samePort && !_server->listen(oldAddress, static_cast<quint16>(newPort))) {
                qCWarning(lcHttp).noquote()
                    << u"setPort(): the old address cannot be taken again: "_s + _server->errorString();
                emit changed();
            }
            co_return false;
        }
        // Open connections on the old port are not cut: they finish their requests.
        _server->close();
        _server = std::move(next);
        qCDebug(lcHttp).noquote() << QStringLiteral("setPort(): Fired up HTTP server on %1 port %2")
                                         .arg(_server->serverAddress().toString())
                                         .arg(_server->serverPort());
        emit changed();
    }
    // Both are read back at once, while the store is still writing.
    auto storing = guarded(this, _storage.setIntAndWait(settings::httpPort.key, newPort));
    auto storingReach = guarded(this, _storage.set(settings::httpAcceptOtherComputers, acceptOtherComputers));
    const std::optional<bool> stored = co_await storing;
    if (!stored)
        co_return false;
    const std::optional<bool> reachStored = co_await storingReach;
    if (!reachStored)
        co_return false;
    if (!*stored)
        qCWarning(lcHttp).noquote() << QStringLiteral("setPort(): port %1 could not be stored").arg(newPort);
    if (!*reachStored)
        qCWarning(lcHttp).noquote() << "setPort(): the accepted callers could not be stored";
    co_return *stored&&* reachStored;
}

void HttpService::_onNewConnection()
{
    while (_openConnections < _maxConnections) {
        QTcpSocket* socket = _server->nextPendingConnection();
        if (!socket)
            break;
        _serve(socket);
    }
    if (_server->hasPendingConnections()) {
        if (!_waitingLogged)
            qCWarning(lcHttp).noquote() << QStringLiteral("onNewConnection(): %1 connections open, further clients "
                                                          "wait until one closes")
                                               .arg(_openConnections);
        _waitingLogged = true;
    } else {
        _waitingLogged = false;
    }
}

void HttpService::_serve(QAbstractSocket* socket)
{
    HttpConnection::Router router{
        [this](const HttpRequest& request) { return decideAtHeader(request); },
        [this](const HttpRequest& request) {
            HttpResponse response = handle(request);
            _notePosCall(request, response);
            emit changed();
            return response;
        },
        [this](const HttpRequest& request) { return _transactionCallsHeld && _isTransactionCall(request); }};
    auto* connection = new HttpConnection(socket, std::move(router), _limits, _defaultHeaders, this);
    connect(this, &HttpService::transactionCallsReleased, connection, &HttpConnection::resume);
    ++_openConnections;
    connect(connection, &HttpConnection::finished, this, [this, connection] {
        connection->deleteLater();
        --_openConnections;
        _onNewConnection(); // one that waited may come in now
    });
    connection->start();
}

void HttpService::_notePosCall(const HttpRequest& request, const HttpResponse& response)
{
    // A pre-flight alone does not show that the browser let the call itself through.
    if (response.status != 200 || !isMethod(request.method, "post"))
        return;
    // Noted for every answered call, so kept cheap: the clock in UTC, and the origin converted only when
    // another site calls.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (_lastPosCall && request.origin == _lastOriginSent) {
        _lastPosCall->answeredAt = now;
        return;
    }
    constexpr std::size_t longestOrigin = 200;
    const std::string_view sent(request.origin.data(), std::min(request.origin.size(), longestOrigin));
    QString origin = QString::fromLatin1(sent.data(), static_cast<qsizetype>(sent.size()));
    origin.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    _lastOriginSent = request.origin;
    _lastPosCall = PosCall{now, std::move(origin)};
}

void HttpService::holdTransactionCalls(bool held)
{
    if (held == _transactionCallsHeld)
        return;
    _transactionCallsHeld = held;
    qCDebug(lcHttp).noquote() << (held ? "holdTransactionCalls(): start and status calls wait"
                                       : "holdTransactionCalls(): start and status calls are answered");
    if (!held)
        emit transactionCallsReleased();
}

bool HttpService::_isTransactionCall(const HttpRequest& request)
{
    if (!isMethod(request.method, "post"))
        return false;
    if (const std::optional<std::string_view> operation = plainOperation(request.target))
        return *operation == "transaction_start" || *operation == "transaction_status";
    const std::vector<std::string> segments = pathSegments(request.target);
    return segments.size() == 2 && (segments[1] == "transaction_start" || segments[1] == "transaction_status");
}

std::optional<HttpResponse> HttpService::decideAtHeader(const HttpRequest& request) const
{
    // A start or status call must declare its length; a body that is not coming is never waited for.
    if (_isTransactionCall(request) && (!request.contentLength || *request.contentLength == 0))
        return notAcceptable();
    return std::nullopt;
}

HttpResponse HttpService::handle(const HttpRequest& request)
{
    debugLine("_httpRequestHandler(): ", request.target);
    const bool post = isMethod(request.method, "post");
    if (!post && !isMethod(request.method, "options"))
        return notAcceptable();
    std::string_view first;
    std::string_view operation;
    std::vector<std::string> decoded;
    if (const auto plain = plainSegments(request.target)) {
        std::tie(first, operation) = *plain;
    } else {
        decoded = pathSegments(request.target);
        if (decoded.size() != 2)
            return notAcceptable();
        first = decoded[0];
        operation = decoded[1];
    }

    if (operation == "transaction_start") {
        if (!post) {
            qCDebug(lcHttp) << "_httpRequestHandler(): Transaction-START OPTIONS";
            return {};
        }
        return _startCall(first, request.body);
    }
    if (operation == "transaction_status") {
        if (!post) {
            qCDebug(lcHttp) << "_httpRequestHandler(): Transaction-STATUS OPTIONS";
            return {};
        }
        return _statusCall(first, request.body);
    }
    if (first == "customer_display" && operation == "updateBasket") {
        if (!post) {
            qCDebug(lcHttp) << "_httpRequestHandler(): updateBasket OPTIONS";
            return {};
        }
        return _basketCall(request.body);
    }
    if (operation == "server_status")
        return {200, "server ok"};
    return notAcceptable();
}

HttpResponse HttpService::_startCall(std::string_view deviceId, const std::string& body)
{
    if (body.empty())
        return notAcceptable();
    Json object = requestToJson(latin1ToUtf8(body));
    object["terminalId"] = std::string(deviceId);
    TransactionStartRequest request = TransactionStartRequest::fromJson(object);
    // Members of its own are the POS's business; they are not stored with the transaction.
    request.unknownMembers.reset();
    debugLine("_httpRequestHandler(): Transaction-START request: ", request.toString());
    // An amount out of range is answered by the queue, with the reason.
    if (!request.wellFormed())
        return notAcceptable();
    return {200, _handlers.queueNewTransaction(request).toJson().dump()};
}

HttpResponse HttpService::_statusCall(std::string_view deviceId, const std::string& body)
{
    if (body.empty())
        return notAcceptable();
    // A POS asks about one payment with the same body until it has its result: the last valid body's
    // request is kept, and the same body again is not decoded again.
    DecodedStatusCall& last = _lastStatusCall;
    if (!last.request.valid() || last.body != body || last.deviceId != deviceId) {
        const Json object = requestToJson(latin1ToUtf8(body));
        TransactionStatusRequest request = TransactionStatusRequest::fromJson(object, std::string(deviceId));
        if (!request.valid()) {
            debugLine("_httpRequestHandler(): Transaction-STATUS request: ", request.toString());
            return notAcceptable();
        }
        last.deviceId = deviceId;
        last.body = body;
        last.text = request.toString();
        last.request = std::move(request);
    }
    debugLine("_httpRequestHandler(): Transaction-STATUS request: ", last.text);
    return {200, _handlers.transactionStatusAnswer(last.request)};
}

HttpResponse HttpService::_basketCall(const std::string& body)
{
    const Json object = requestToJson(body);
    auto fail = [](const QString& why) {
        qDebug().noquote() << u"_httpRequestHandler(): Update basket error: "_s + why;
        return notAcceptable();
    };
    auto payloadJson = object.find("payload");
    if (payloadJson == object.end() || !payloadJson->is_object())
        return fail(QStringLiteral("no payload object"));
    std::optional<UpdateBasketPayload> payload = UpdateBasketPayload::fromJson(*payloadJson);
    if (!payload)
        return fail(QStringLiteral("the payload cannot be decoded"));
    qCDebug(lcHttp).noquote() << u"_httpRequestHandler(): Update basket request: "_s +
                                     QString::fromStdString(payload->toJson().dump());

    const std::string action = kx::json::stringFromJson(object, "action");
    std::optional<CustomerDisplayState> state;
    if (action == "updateBasket" || action == "cancelPayment")
        state = CustomerDisplayState::displayOrderInfo;
    else if (action == "finishOrder")
        state = CustomerDisplayState::displayPaymentInfo;
    else if (action == "newOrder")
        state = CustomerDisplayState::displayStoreImages;
    else if (action == "startPayment")
        state = CustomerDisplayState::startPayment;
    if (!state)
        return notAcceptable();
    _handlers.sendDisplayMessage(CustomerDisplayMessage(*state, std::move(payload)));
    return {};
}
