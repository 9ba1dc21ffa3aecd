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
    : QObject(parent), _socket(socket), _router(std::move(router)), _limits(limits),
      _defaultHeaders(defaultHeaders)
{
    _socket->setParent(this);
    // Qt stops reading from the network while this much is unread, so a flood waits in the kernel.
    _socket->setReadBufferSize(64 * 1024);
    _idleTimer.setSingleShot(true);
    connect(&_idleTimer, &QTimer::timeout, this, &HttpConnection::_onIdleTimeout);
    connect(_socket, &QTcpSocket::readyRead, this, &HttpConnection::_onReadyRead);
    // Answers leaving the application: reading may go on where it stopped. Queued, because flush()
    // reports written bytes at once, and reading must not start again inside the parsing loop.
    connect(
        _socket, &QTcpSocket::bytesWritten, this,
        [this] {
            if (!_closing && _socket->isOpen() && !_answersPileUp())
                _onReadyRead();
        },
        Qt::QueuedConnection);
    connect(_socket, &QTcpSocket::disconnected, this, &HttpConnection::_finish);
    connect(_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::RemoteHostClosedError)
            _finish();
    });
    _sinceInput.start();
    _idleTimer.start(_limits.idleMs);
    if (_socket->bytesAvailable() > 0)
        _onReadyRead();
}

void HttpConnection::_onIdleTimeout()
{
    // Input does not restart the timer (that would cost two timer operations per request); the timer
    // looks at the time of the last input when it fires and waits for the rest of the idle time.
    const qint64 quiet = _sinceInput.elapsed();
    if (quiet < _limits.idleMs) {
        _idleTimer.start(static_cast<int>(_limits.idleMs - quiet));
        return;
    }
    _socket->abort();
}

HttpConnection::~HttpConnection() = default;

void HttpConnection::_onReadyRead()
{
    if (_closing) {
        _socket->readAll(); // discarded: the answer is out and the connection is closing
        return;
    }
    _sinceInput.restart();
    // Left in the socket, whose read buffer is bounded, the requests hold back the client through TCP.
    if (_answersPileUp() || _held)
        return;
    // Straight into the parser's backlog, without an intermediate byte array.
    const qint64 available = _socket->bytesAvailable();
    if (available <= 0)
        return;
    const std::size_t before = _pending.size();
    _pending.resize(before + static_cast<std::size_t>(available));
    const qint64 got = _socket->read(_pending.data() + before, available);
    _pending.resize(before + static_cast<std::size_t>(std::max<qint64>(got, 0)));
    _feed();
    // Out at once: a client that has shut down its sending side would otherwise lose its answers, as
    // the socket closes as soon as it reads the end of the stream.
    if (!_closing)
        _socket->flush();
}

bool HttpConnection::_answersPileUp() const
{
    return _socket->bytesToWrite() > _limits.unsentAnswerBytes;
}

void HttpConnection::_feed()
{
    while (!_closing && !_held && !_pending.empty() && !_answersPileUp()) {
        if (!_parser) {
            _parser = std::make_unique<Parser>();
            _parser->parser.header_limit(_limits.headerBytes);
            // A declared or chunked body beyond the limit fails the parse; it is never buffered.
            _parser->parser.body_limit(_limits.bodyBytes);
            _headerChecked = false;
        }
        auto& parser = _parser->parser;
        // Beast asserts that a last chunk it has seen comes back with at least five bytes, though "0\r\n"
        // and the first byte of a trailer are four. A chunked body cannot end in fewer: wait for them.
        if (parser.is_header_done() && parser.chunked() && _pending.size() < 5 && _pending.front() == '0')
            return;
        boost::beast::error_code error;
        const std::size_t used = parser.put(boost::asio::buffer(_pending.data(), _pending.size()), error);
        _pending.erase(0, used);
        if (error && error != http::error::need_more) {
            _refuse();
            return;
        }
        if (parser.is_header_done() && !_headerChecked) {
            _headerChecked = true;
            HttpRequest request;
            request.method = std::string(parser.get().method_string());
            request.target = std::string(parser.get().target());
            if (auto length = parser.content_length())
                request.contentLength = *length;
            request.chunked = parser.chunked();
            if (std::optional<HttpResponse> early = _router.atHeader(request)) {
                _respond(*early, false);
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
            _parser.reset();
            if (_router.mustWait && _router.mustWait(request)) {
                _held = Held{std::move(request), keepAlive};
                return;
            }
            _respond(_router.complete(request), keepAlive);
            continue;
        }
        if (used == 0) {
            // The parser waits for the end of one element: a chunk line or the trailers are held to the
            // header limit, since the parser itself bounds only the header and the body.
            if (_pending.size() > _limits.headerBytes) {
                _refuse();
                return;
            }
            return; // wait for more bytes; an empty put would spin
        }
    }
}

void HttpConnection::resume()
{
    if (!_held || _closing)
        return;
    const Held held = std::move(*_held);
    _held.reset();
    _respond(_router.complete(held.request), held.keepAlive);
    _feed(); // what was read behind the held request
    if (!_closing && _socket->bytesAvailable() > 0)
        _onReadyRead();
    else if (!_closing)
        _socket->flush();
}

void HttpConnection::_respond(const HttpResponse& response, bool keepAlive)
{
    std::string text;
    text.reserve(64 + _defaultHeaders.size() + response.body.size());
    text += "HTTP/1.1 ";
    text += std::to_string(response.status);
    text += ' ';
    text += reasonPhrase(response.status);
    text += "\r\n";
    text += _defaultHeaders;
    text += "content-length: " + std::to_string(response.body.size()) + "\r\n";
    if (!keepAlive)
        text += "connection: close\r\n";
    text += "\r\n";
    text += response.body;
    _write(text);
    if (!keepAlive)
        _lingeringClose();
}

void HttpConnection::_write(const std::string& text)
{
    // While nothing waits in the socket's own buffer, the answer goes straight to the kernel, which
    // takes a small answer whole. Handing it to the socket instead arms its write notifier and costs
    // an extra pass of the event loop and several system calls per answer. What the kernel does not
    // take waits in the socket's buffer as before, and a failure shows on that later write.
    std::size_t sent = 0;
    if (_socket->bytesToWrite() == 0 && _socket->state() == QAbstractSocket::ConnectedState) {
#ifdef Q_OS_WIN
        const int result = ::send(static_cast<SOCKET>(_socket->socketDescriptor()), text.data(),
                                  static_cast<int>(text.size()), 0);
#else
        const ssize_t result = ::send(static_cast<int>(_socket->socketDescriptor()), text.data(), text.size(),
                                      MSG_NOSIGNAL);
#endif
        if (result > 0)
            sent = static_cast<std::size_t>(result);
    }
    if (sent < text.size())
        _socket->write(text.data() + sent, static_cast<qint64>(text.size() - sent));
}

void HttpConnection::_refuse()
{
    _respond({406, {}}, false);
}

void HttpConnection::_lingeringClose()
{
    // Closing with unread request bytes would reset the connection and the client would lose the
    // answer: send it, stop writing, and drop what still arrives for a short while.
    _closing = true;
    _pending.clear();
    _parser.reset();
    _idleTimer.stop();
    auto shutdownWhenSent = [this] {
        if (_socket->bytesToWrite() > 0)
            return;
        _socket->flush();
#ifdef Q_OS_WIN
        ::shutdown(static_cast<SOCKET>(_socket->socketDescriptor()), SD_SEND);
#else
        ::shutdown(static_cast<int>(_socket->socketDescriptor()), SHUT_WR);
#endif
    };
    connect(_socket, &QTcpSocket::bytesWritten, this, shutdownWhenSent);
    _socket->flush();
    shutdownWhenSent();
    QTimer::singleShot(_limits.lingerMs, this, [this] { _socket->abort(); });
    _socket->readAll();
}

void HttpConnection::_finish()
{
    if (_finished)
        return;
    _finished = true;
    if (_idleTimer.isActive())
        _idleTimer.stop();
    disconnect(_socket, nullptr, this, nullptr);
    emit finished();
}
