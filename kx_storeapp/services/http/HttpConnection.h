#pragma once

#include "services/http/HttpMessage.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class QTcpSocket;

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

    HttpConnection(QTcpSocket* socket, Router router, Limits limits, const std::string& defaultHeaders,
                   QObject* parent = nullptr);
    ~HttpConnection() override;

    // Answers a held request, then goes on with the requests behind it.
    void resume();

signals:
    // Once, when the connection has ended.
    void finished();

private:
    struct Parser;

    void onReadyRead();
    bool answersPileUp() const;
    void onIdleTimeout();
    void feed();
    void respond(const HttpResponse& response, bool keepAlive);
    void write(const std::string& text);
    void refuse(); // 406, then close
    void lingeringClose();
    void finish();

    QTcpSocket* m_socket;
    Router m_router;
    Limits m_limits;
    const std::string& m_defaultHeaders;
    std::unique_ptr<Parser> m_parser;
    std::string m_pending; // received bytes the parser has not taken yet
    struct Held
    {
        HttpRequest request;
        bool keepAlive = false;
    };
    std::optional<Held> m_held; // nothing more is read while a request is held
    bool m_headerChecked = false;
    bool m_closing = false;
    bool m_finished = false;
    QTimer m_idleTimer;
    QElapsedTimer m_sinceInput;
};
