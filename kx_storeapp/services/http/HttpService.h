#pragma once

#include "entities/transaction/TransactionStatusRequest.h"
#include "services/http/HttpConnection.h"
#include "services/http/HttpListener.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>

class CustomerDisplayMessage;
class KxStorageRepository;
class TransactionStartRequest;
class TransactionStartResponse;
class TransactionStatusResponse;

// The POS's local HTTP interface: start and status calls for transactions, basket updates for the
// customer display and a liveness probe, at the port of the setting "http_port": on 127.0.0.1 only, unless the
// setting "http_accept_other_computers" opens it to every IPv4 interface.
class HttpService : public QObject
{
    Q_OBJECT
public:
    // What the calls lead to; the transaction queue and the display link answer them.
    struct Handlers
    {
        std::function<TransactionStartResponse(const TransactionStartRequest&)> queueNewTransaction;
        // The answer's JSON text.
        std::function<std::string(const TransactionStatusRequest&)> transactionStatusAnswer;
        std::function<void(const CustomerDisplayMessage&)> sendDisplayMessage;
    };

    HttpService(KxStorageRepository& storage, Handlers handlers, QObject* parent = nullptr);
    ~HttpService() override;

    int port();
    bool isRunning() const { return _server->isListening(); }
    // "http://127.0.0.1:3060/" while running, "" while stopped.
    QString theLink() const;

    void startListening();
    void stopListening();
    // Listens on the port, and only once that works gives up the old one and stores the setting; a
    // stopped service starts on it. False when the port cannot be taken (the old one keeps serving and
    // stays stored) or the setting cannot be written.
    QCoro::Task<bool> setPort(int port);
    // Whether calls from other computers are accepted (the service listens on every IPv4 interface) or
    // only calls from this one (on 127.0.0.1).
    bool acceptsOtherComputers();
    // As setPort, for the port and the reach together: the new address is bound before the settings are
    // stored, and a failure leaves the service where it was.
    QCoro::Task<bool> setListening(int port, bool acceptOtherComputers);

    // While held, start and status calls wait in their connections, unanswered, and everything else is
    // answered as usual: at start-up, a POS must not be told about terminals or transactions before
    // they are read.
    void holdTransactionCalls(bool held);
    bool transactionCallsHeld() const { return _transactionCallsHeld; }

    // The routing decisions, also usable without a socket.
    std::optional<HttpResponse> decideAtHeader(const HttpRequest& request) const;
    HttpResponse handle(const HttpRequest& request);

    void setConnectionLimits(HttpConnection::Limits limits) { _limits = limits; }
    // At most this many connections are served at once; further clients wait in the listen queue.
    int maxConnections() const { return _maxConnections; }
    void setMaxConnections(int count) { _maxConnections = std::max(count, 1); }

    // The last call of a POS (start, status, basket or liveness probe) that was answered, for telling
    // the staff whether the POS reaches the till at all: a browser may block a site's calls to the
    // local network before they are sent.
    struct PosCall
    {
        // In UTC.
        QDateTime answeredAt;
        // As the browser sent it, cut to a sane length and without control characters; empty when the
        // call came without one (a POS on the same origin, or not a browser).
        QString origin;
    };
    // Nothing before the first call since the start.
    const std::optional<PosCall>& lastPosCall() const { return _lastPosCall; }

signals:
    void changed();
    // The held start and status calls may be answered now.
    void transactionCallsReleased();

private:
    static bool _isTransactionCall(const HttpRequest& request);
    void _onNewConnection();
    void _serve(QAbstractSocket* socket);
    std::unique_ptr<HttpListener> _makeListener();
    HttpResponse _startCall(std::string_view deviceId, const std::string& body);
    HttpResponse _statusCall(std::string_view deviceId, const std::string& body);
    HttpResponse _basketCall(const std::string& body);
    void _notePosCall(const HttpRequest& request, const HttpResponse& response);

    KxStorageRepository& _storage;
    Handlers _handlers;
    std::unique_ptr<HttpListener> _server;
    HttpConnection::Limits _limits;
    const std::string _defaultHeaders;
    int _maxConnections;
    int _openConnections = 0;
    bool _waitingLogged = false;
    bool _transactionCallsHeld = false;
    std::optional<PosCall> _lastPosCall;
    std::string _lastOriginSent;
    // The last status call that named a transaction, decoded; invalid before the first.
    struct DecodedStatusCall
    {
        std::string deviceId;
        std::string body;
        TransactionStatusRequest request;
        std::string text; // as logged
    };
    DecodedStatusCall _lastStatusCall;
};
