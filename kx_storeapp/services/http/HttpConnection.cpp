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
    connect(&m_idleTimer, &QTimer::timeout, this, &HttpConnection::onIdleTimeout);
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
    m_sinceInput.start();
    m_idleTimer.start(m_limits.idleMs);
    if (m_socket->bytesAvailable() > 0)
        onReadyRead();
}

void HttpConnection::onIdleTimeout()
{
    // Input does not restart the timer (that would cost two timer operations per request); the timer
    // looks at the time of the last input when it fires and waits for the rest of the idle time.
    const qint64 quiet = m_sinceInput.elapsed();
    if (quiet < m_limits.idleMs) {
        m_idleTimer.start(static_cast<int>(m_limits.idleMs - quiet));
        return;
    }
    m_socket->abort();
}

HttpConnection::~HttpConnection() = default;

void HttpConnection::onReadyRead()
{
    if (m_closing) {
        m_socket->readAll(); // discarded: the answer is out and the connection is closing
        return;
    }
    m_sinceInput.restart();
    // Left in the socket, whose read buffer is bounded, the requests hold back the client through TCP.
    if (answersPileUp() || m_held)
        return;
    // Straight into the parser's backlog, without an intermediate byte array.
    const qint64 available = m_socket->bytesAvailable();
    if (available <= 0)
        return;
    const std::size_t before = m_pending.size();
    m_pending.resize(before + static_cast<std::size_t>(available));
    const qint64 got = m_socket->read(m_pending.data() + before, available);
    m_pending.resize(before + static_cast<std::size_t>(std::max<qint64>(got, 0)));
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
    while (!m_closing && !m_held && !m_pending.empty() && !answersPileUp()) {
        if (!m_parser) {
            m_parser = std::make_unique<Parser>();
            m_parser->parser.header_limit(m_limits.headerBytes);
            // A declared or chunked body beyond the limit fails the parse; it is never buffered.
            m_parser->parser.body_limit(m_limits.bodyBytes);
            m_headerChecked = false;
        }
        auto& parser = m_parser->parser;
        // Beast asserts that a last chunk it has seen comes back with at least five bytes, though "0\r\n"
        // and the first byte of a trailer are four. A chunked body cannot end in fewer: wait for them.
        if (parser.is_header_done() && parser.chunked() && m_pending.size() < 5 && m_pending.front() == '0')
            return;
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
            if (m_router.mustWait && m_router.mustWait(request)) {
                m_held = Held{std::move(request), keepAlive};
                return;
            }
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

void HttpConnection::resume()
{
    if (!m_held || m_closing)
        return;
    const Held held = std::move(*m_held);
    m_held.reset();
    respond(m_router.complete(held.request), held.keepAlive);
    feed(); // what was read behind the held request
    if (!m_closing && m_socket->bytesAvailable() > 0)
        onReadyRead();
    else if (!m_closing)
        m_socket->flush();
}

void HttpConnection::respond(const HttpResponse& response, bool keepAlive)
{
    std::string text;
    text.reserve(64 + m_defaultHeaders.size() + response.body.size());
    text += "HTTP/1.1 ";
    text += std::to_string(response.status);
    text += ' ';
    text += reasonPhrase(response.status);
    text += "\r\n";
    text += m_defaultHeaders;
    text += "content-length: " + std::to_string(response.body.size()) + "\r\n";
    if (!keepAlive)
        text += "connection: close\r\n";
    text += "\r\n";
    text += response.body;
    write(text);
    if (!keepAlive)
        lingeringClose();
}

void HttpConnection::write(const std::string& text)
{
    // While nothing waits in the socket's own buffer, the answer goes straight to the kernel, which
    // takes a small answer whole. Handing it to the socket instead arms its write notifier and costs
    // an extra pass of the event loop and several system calls per answer. What the kernel does not
    // take waits in the socket's buffer as before, and a failure shows on that later write.
    std::size_t sent = 0;
    if (m_socket->bytesToWrite() == 0 && m_socket->state() == QAbstractSocket::ConnectedState) {
#ifdef Q_OS_WIN
        const int result = ::send(static_cast<SOCKET>(m_socket->socketDescriptor()), text.data(),
                                  static_cast<int>(text.size()), 0);
#else
        const ssize_t result = ::send(static_cast<int>(m_socket->socketDescriptor()), text.data(), text.size(),
                                      MSG_NOSIGNAL);
#endif
        if (result > 0)
            sent = static_cast<std::size_t>(result);
    }
    if (sent < text.size())
        m_socket->write(text.data() + sent, static_cast<qint64>(text.size() - sent));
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
