#include "services/http/HttpConnection.h"

#include <QTcpSocket>

#include <boost/asio/buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace http = boost::beast::http;

struct HttpConnection::Parser
{
    http::request_parser<http::string_body> parser;
};

namespace {
const char* reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 406:
        return "Not Acceptable";
    default:
        return "Error";
    }
}
} // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, Router router, Limits limits, const std::string& defaultHeaders,
                               QObject* parent)
    : QObject(parent), m_socket(socket), m_router(std::move(router)), m_limits(limits),
      m_defaultHeaders(defaultHeaders)
{
    m_socket->setParent(this);
    // Qt stops reading from the network while this much is unread, so a flood waits in the kernel.
    m_socket->setReadBufferSize(64 * 1024);
    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(m_limits.idleMs);
    connect(&m_idleTimer, &QTimer::timeout, this, [this] { m_socket->abort(); });
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::onReadyRead);
    // Answers leaving the application: reading may go on where it stopped. Queued, because flush()
    // reports written bytes at once, and reading must not start again inside the parsing loop.
    connect(
        m_socket, &QTcpSocket::bytesWritten, this,
        [this] {
            if (!m_closing && m_socket->isOpen() && !answersPileUp())
                onReadyRead();
        },
        Qt::QueuedConnection);
    connect(m_socket, &QTcpSocket::disconnected, this, &HttpConnection::finish);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::RemoteHostClosedError)
            finish();
    });
    m_idleTimer.start();
    if (m_socket->bytesAvailable() > 0)
        onReadyRead();
}

HttpConnection::~HttpConnection() = default;

void HttpConnection::onReadyRead()
{
    if (m_closing) {
        m_socket->readAll(); // discarded: the answer is out and the connection is closing
        return;
    }
    m_idleTimer.start();
    // Left in the socket, whose read buffer is bounded, the requests hold back the client through TCP.
    if (answersPileUp())
        return;
    m_pending += m_socket->readAll().toStdString();
    feed();
    // Out at once: a client that has shut down its sending side would otherwise lose its answers, as
    // the socket closes as soon as it reads the end of the stream.
    if (!m_closing)
        m_socket->flush();
}

bool HttpConnection::answersPileUp() const
{
    return m_socket->bytesToWrite() > m_limits.unsentAnswerBytes;
}

void HttpConnection::feed()
{
    while (!m_closing && !m_pending.empty() && !answersPileUp()) {
        if (!m_parser) {
            m_parser = std::make_unique<Parser>();
            m_parser->parser.header_limit(m_limits.headerBytes);
            // A declared or chunked body beyond the limit fails the parse; it is never buffered.
            m_parser->parser.body_limit(m_limits.bodyBytes);
            m_headerChecked = false;
        }
        auto& parser = m_parser->parser;
        boost::beast::error_code error;
        const std::size_t used = parser.put(boost::asio::buffer(m_pending.data(), m_pending.size()), error);
        m_pending.erase(0, used);
        if (error && error != http::error::need_more) {
            refuse();
            return;
        }
        if (parser.is_header_done() && !m_headerChecked) {
            m_headerChecked = true;
            HttpRequest request;
            request.method = std::string(parser.get().method_string());
            request.target = std::string(parser.get().target());
            if (auto length = parser.content_length())
                request.contentLength = *length;
            request.chunked = parser.chunked();
            if (std::optional<HttpResponse> early = m_router.atHeader(request)) {
                respond(*early, false);
                return;
            }
        }
        if (parser.is_done()) {
            auto message = parser.release();
            HttpRequest request;
            request.method = std::string(message.method_string());
            request.target = std::string(message.target());
            request.body = std::move(message.body());
            request.chunked = message.chunked();
            const bool keepAlive = message.keep_alive();
            m_parser.reset();
            respond(m_router.complete(request), keepAlive);
            continue;
        }
        if (used == 0) {
            // The parser waits for the end of one element: a chunk line or the trailers are held to the
            // header limit, since the parser itself bounds only the header and the body.
            if (m_pending.size() > m_limits.headerBytes) {
                refuse();
                return;
            }
            return; // wait for more bytes; an empty put would spin
        }
    }
}

void HttpConnection::respond(const HttpResponse& response, bool keepAlive)
{
    std::string text = "HTTP/1.1 " + std::to_string(response.status) + " " + reasonPhrase(response.status) + "\r\n";
    text += m_defaultHeaders;
    text += "content-length: " + std::to_string(response.body.size()) + "\r\n";
    if (!keepAlive)
        text += "connection: close\r\n";
    text += "\r\n";
    text += response.body;
    m_socket->write(text.data(), static_cast<qint64>(text.size()));
    if (!keepAlive)
        lingeringClose();
}

void HttpConnection::refuse()
{
    respond({406, {}}, false);
}

void HttpConnection::lingeringClose()
{
    // Closing with unread request bytes would reset the connection and the client would lose the
    // answer: send it, stop writing, and drop what still arrives for a short while.
    m_closing = true;
    m_pending.clear();
    m_parser.reset();
    m_idleTimer.stop();
    auto shutdownWhenSent = [this] {
        if (m_socket->bytesToWrite() > 0)
            return;
        m_socket->flush();
#ifdef Q_OS_WIN
        ::shutdown(static_cast<SOCKET>(m_socket->socketDescriptor()), SD_SEND);
#else
        ::shutdown(static_cast<int>(m_socket->socketDescriptor()), SHUT_WR);
#endif
    };
    connect(m_socket, &QTcpSocket::bytesWritten, this, shutdownWhenSent);
    m_socket->flush();
    shutdownWhenSent();
    QTimer::singleShot(m_limits.lingerMs, this, [this] { m_socket->abort(); });
    m_socket->readAll();
}

void HttpConnection::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_idleTimer.isActive())
        m_idleTimer.stop();
    disconnect(m_socket, nullptr, this, nullptr);
    emit finished();
}
