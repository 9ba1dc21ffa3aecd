#pragma once

#include "services/http/HttpMessage.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class QAbstractSocket;

// One client connection: feeds the bytes to an HTTP/1.1 request parser, asks the router for a decision
// once the header is complete (so a request can be refused before its body is read) and for the answer
// once the body is there. Keeps the connection alive between requests, closes it when idle, and never
// buffers more than the header and body limits allow: a chunk line or trailer section must fit in the
// header limit too, and while answers wait for a client that does not read, no more requests are read.
// A request the router says must wait is held, with everything behind it, until resume().
class HttpConnection : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        std::uint32_t headerBytes = 16 * 1024;
        std::uint64_t bodyBytes = 1024 * 1024;
        int idleMs = 30'000;
        int lingerMs = 2'000;
        qint64 unsentAnswerBytes = 256 * 1024;
    };
    struct Router
    {
        // An answer here ends the request before its body is read.
        std::function<std::optional<HttpResponse>(const HttpRequest&)> atHeader;
        std::function<HttpResponse(const HttpRequest&)> complete;
        // True for a complete request that cannot be answered yet; none waits when unset.
        std::function<bool(const HttpRequest&)> mustWait;
    };

    HttpConnection(QAbstractSocket* socket, Router router, Limits limits, const std::string& defaultHeaders,
                   QObject* parent = nullptr);
    ~HttpConnection() override;

    // Begins reading; called once its owner listens to finished().
    void start();

    // Answers a held request, then goes on with the requests behind it.
    void resume();

signals:
    // Once, when the connection has ended.
    void finished();

private:
    struct Parser;
    static constexpr std::size_t readChunk = 16 * 1024;

    void _onReadyRead();
    // Reads what has arrived into `_pending`, once; -1 when the connection has ended.
    qint64 _readInput();
    void _discardInput();
    bool _answersPileUp() const;
    void _onIdleTimeout();
    void _feed();
    // The interim answer to "Expect: 100-continue", once the header has been accepted.
    void _continueIfExpected();
    void _respond(const HttpResponse& response, bool keepAlive);
    void _write(const std::string& text);
    void _refuse(); // 406, then close
    void _lingeringClose();
    void _finish();

    QAbstractSocket* _socket;
    Router _router;
    Limits _limits;
    const std::string& _defaultHeaders;
    std::unique_ptr<Parser> _parser;
    HttpRequest _request; // the one being read
    std::string _pending; // received bytes the parser has not taken yet
    struct Held
    {
        HttpRequest request;
        bool keepAlive = false;
    };
    std::optional<Held> _held; // nothing more is read while a request is held
    bool _headerChecked = false;
    std::size_t _headerBytes = 0; // of the request being read, taken by the parser so far
    bool _closing = false;
    bool _finished = false;
    QTimer _idleTimer;
    QElapsedTimer _sinceInput;
};
