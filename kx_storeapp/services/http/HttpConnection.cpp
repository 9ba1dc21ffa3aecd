#include "services/http/HttpConnection.h"

#include <QAbstractSocket>

#include <array>

#include <boost/asio/buffer.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace http = boost::beast::http;

// Made in place for each request: the connection keeps the room for it.
struct HttpConnection::Parser
{
    std::optional<http::request_parser<http::string_body>> request;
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

HttpConnection::HttpConnection(QAbstractSocket* socket, Router router, Limits limits, const std::string& defaultHeaders,
                               QObject* parent)
    : QObject(parent), _socket(socket), _router(std::move(router)), _limits(limits), _defaultHeaders(defaultHeaders),
      _parser(std::make_unique<Parser>())
{
    _socket->setParent(this);
    // A buffered socket (one that waited for a free place) stops reading from the network while this
    // much is unread, so a flood waits in the kernel; an unbuffered one reads only when asked.
    _socket->setReadBufferSize(64 * 1024);
    _idleTimer.setSingleShot(true);
    connect(&_idleTimer, &QTimer::timeout, this, &HttpConnection::_onIdleTimeout);
    connect(_socket, &QAbstractSocket::readyRead, this, &HttpConnection::_onReadyRead);
    // Answers leaving the application: reading may go on where it stopped. Queued, because flush()
    // reports written bytes at once, and reading must not start again inside the parsing loop.
    connect(
        _socket, &QAbstractSocket::bytesWritten, this,
        [this] {
            if (!_closing && _socket->isOpen() && _socket->bytesToWrite() == 0)
                _onReadyRead();
        },
        Qt::QueuedConnection);
    connect(_socket, &QAbstractSocket::disconnected, this, &HttpConnection::_finish);
    connect(_socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::RemoteHostClosedError)
            _finish();
    });
    _sinceInput.start();
    _idleTimer.start(_limits.idleMs);
}

void HttpConnection::start()
{
    // A request often arrives with the connection; one that waited for a free place may be read already.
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
    _finish(); // a socket that found the end of its stream itself reports nothing more
}

HttpConnection::~HttpConnection() = default;

void HttpConnection::_onReadyRead()
{
    if (_finished)
        return;
    if (_closing) {
        _discardInput(); // the answer is out and the connection is closing
        return;
    }
    _sinceInput.restart();
    // Left in the system, the requests hold back the client through TCP. Nothing is read while an
    // answer waits to be sent: reading the end of the stream drops the socket, and the answer with it.
    while (!_closing && !_held && _socket->bytesToWrite() == 0) {
        const qint64 got = _readInput();
        if (got < 0) {
            _finish();
            return;
        }
        if (got == 0)
            break;
        _feed();
        // A short read has emptied what had arrived; asking again would only find nothing.
        if (got < static_cast<qint64>(readChunk))
            break;
    }
    // Out at once: a client that has shut down its sending side would otherwise lose its answers, as
    // the socket closes as soon as it reads the end of the stream.
    if (!_closing && _socket->isOpen())
        _socket->flush();
}

qint64 HttpConnection::_readInput()
{
    // Straight into the parser's backlog, without asking first how much is waiting: on an unbuffered
    // socket that question is a system call of its own.
    // One buffer for all connections of the thread: a connection holds only what it has not parsed yet.
    thread_local std::array<char, readChunk> chunk;
    const qint64 got = _socket->read(chunk.data(), static_cast<qint64>(chunk.size()));
    if (got > 0)
        _pending.append(chunk.data(), static_cast<std::size_t>(got));
    return got;
}

void HttpConnection::_discardInput()
{
    char scratch[4096];
    qint64 got = 0;
    while ((got = _socket->read(scratch, sizeof scratch)) > 0) {
    }
    if (got < 0)
        _finish();
}

bool HttpConnection::_answersPileUp() const
{
    return _socket->bytesToWrite() > _limits.unsentAnswerBytes;
}

void HttpConnection::_feed()
{
    while (!_closing && !_held && !_pending.empty() && !_answersPileUp()) {
        if (!_parser->request) {
            auto& fresh = _parser->request.emplace();
            fresh.header_limit(_limits.headerBytes);
            // A declared or chunked body beyond the limit fails the parse; it is never buffered.
            fresh.body_limit(_limits.bodyBytes);
            // The body is read into the last request's buffer, which keeps its room.
            fresh.get().body() = std::move(_request.body);
            fresh.get().body().clear();
            _headerChecked = false;
            _headerBytes = 0;
        }
        auto& parser = *_parser->request;
        // Beast asserts that a last chunk it has seen comes back with at least five bytes, though "0\r\n"
        // and the first byte of a trailer are four. A chunked body cannot end in fewer: wait for them.
        if (parser.is_header_done() && parser.chunked() && _pending.size() < 5 && _pending.front() == '0')
            return;
        const bool readingHeader = !parser.is_header_done();
        boost::beast::error_code error;
        const std::size_t used = parser.put(boost::asio::buffer(_pending.data(), _pending.size()), error);
        _pending.erase(0, used);
        if (error && error != http::error::need_more) {
            _refuse();
            return;
        }
        // The parser holds each put to the header limit, but takes the start line and complete fields
        // as they come: a header that arrives in pieces is bounded here, by what it has taken in all.
        if (readingHeader) {
            _headerBytes += used; // a put ends with the header
            const std::size_t unfinished = parser.is_header_done() ? 0 : _pending.size();
            if (_headerBytes + unfinished > _limits.headerBytes) {
                _refuse();
                return;
            }
        }
        if (parser.is_header_done() && !_headerChecked) {
            _headerChecked = true;
            // Filled in place: the strings keep their room from one request to the next.
            const auto method = parser.get().method_string();
            const auto target = parser.get().target();
            _request.method.assign(method.data(), method.size());
            _request.target.assign(target.data(), target.size());
            _request.contentLength.reset();
            if (auto length = parser.content_length())
                _request.contentLength = *length;
            _request.chunked = parser.chunked();
            _request.body.clear();
            _request.origin.clear();
            if (std::optional<HttpResponse> early = _router.atHeader(_request)) {
                _respond(*early, false);
                return;
            }
            _continueIfExpected();
        }
        if (parser.is_done()) {
            auto& message = parser.get();
            _request.body = std::move(message.body());
            _request.chunked = message.chunked();
            const auto origin = message[http::field::origin];
            _request.origin.assign(origin.data(), origin.size());
            const bool keepAlive = message.keep_alive();
            _parser->request.reset();
            if (_router.mustWait && _router.mustWait(_request)) {
                _held = Held{std::move(_request), keepAlive};
                return;
            }
            _respond(_router.complete(_request), keepAlive);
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

void HttpConnection::_continueIfExpected()
{
    // A client that asks whether to send its body waits for the interim answer (curl a second). One that
    // sent some of the body already, or speaks HTTP/1.0, has no use for it.
    const auto& header = _parser->request->get();
    if (_parser->request->is_done() || !_pending.empty() || header.version() < 11)
        return;
    const boost::beast::string_view expect = header[http::field::expect];
    if (!boost::beast::iequals(expect, "100-continue"))
        return;
    _write("HTTP/1.1 100 Continue\r\n\r\n");
}

void HttpConnection::resume()
{
    if (!_held || _closing)
        return;
    const Held held = std::move(*_held);
    _held.reset();
    _respond(_router.complete(held.request), held.keepAlive);
    _feed(); // what was read behind the held request
    if (!_closing)
        _onReadyRead(); // and what waits behind it in the system
}

void HttpConnection::_respond(const HttpResponse& response, bool keepAlive)
{
    // One buffer for all connections of the thread: the answer leaves it before the next is made.
    thread_local std::string text;
    text.clear();
    text.reserve(64 + _defaultHeaders.size() + response.body.size());
    text += "HTTP/1.1 ";
    text += std::to_string(response.status);
    text += ' ';
    text += reasonPhrase(response.status);
    text += "\r\n";
    text += _defaultHeaders;
    text += "content-length: ";
    text += std::to_string(response.body.size());
    text += "\r\n";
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
        const int result =
            ::send(static_cast<SOCKET>(_socket->socketDescriptor()), text.data(), static_cast<int>(text.size()), 0);
#else
        const ssize_t result =
            ::send(static_cast<int>(_socket->socketDescriptor()), text.data(), text.size(), MSG_NOSIGNAL);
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
    _parser->request.reset();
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
    connect(_socket, &QAbstractSocket::bytesWritten, this, shutdownWhenSent);
    _socket->flush();
    shutdownWhenSent();
    QTimer::singleShot(_limits.lingerMs, this, [this] {
        _socket->abort();
        _finish();
    });
    _discardInput();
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
