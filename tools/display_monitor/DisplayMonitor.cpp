/*
 * Keeps a TCP connection going in a cycle driven by the Qt event loop: start() makes the first
 * attempt, received bytes pass through the splitter and the JSON parser to the output, and each
 * return of the socket to the unconnected state starts a timer that leads to the next attempt. The
 * splitter is emptied between connections, so half an object never joins the bytes of the next
 * one. The flags for notes outlive a single attempt, which keeps endless retries from repeating
 * the same message.
 */
#include "DisplayMonitor.h"

#include "kx_json/kx_json.h"

#include <optional>
#include <string>
#include <utility>

DisplayMonitor::DisplayMonitor(QHostAddress address, quint16 port, std::chrono::milliseconds retryInterval,
                               std::FILE* out, std::FILE* notes, QObject* parent)
    : QObject(parent), _address(std::move(address)), _port(port), _out(out), _notes(notes)
{
    _retry.setSingleShot(true);
    _retry.setInterval(retryInterval);
    connect(&_retry, &QTimer::timeout, this, &DisplayMonitor::connectNow);
    connect(&_socket, &QTcpSocket::connected, this, &DisplayMonitor::onConnected);
    connect(&_socket, &QTcpSocket::readyRead, this, &DisplayMonitor::onReadyRead);
    // A refused attempt never gets connected and so emits no disconnected() signal. Watching for
    // the unconnected state catches refused and ended connections alike.
    connect(&_socket, &QAbstractSocket::stateChanged, this, [this](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::UnconnectedState)
            onUnconnected();
    });
}

void DisplayMonitor::start()
{
    connectNow();
}

void DisplayMonitor::connectNow()
{
    // An attempt under way or an open connection is left alone, so a second call to start() does
    // no harm.
    if (_socket.state() == QAbstractSocket::UnconnectedState)
        _socket.connectToHost(_address, _port);
}

void DisplayMonitor::onConnected()
{
    // Cleared so that the next loss of the connection is reported again.
    _waitingNoted = false;
    _wasConnected = true;
    _connectionBytes = 0;
    // While another display is served, each try connects and is closed at once: say so only once.
    if (!_unservedNoted)
        note(QStringLiteral("connected to %1:%2").arg(_address.toString()).arg(_port));
}

void DisplayMonitor::onReadyRead()
{
    const QByteArray bytes = _socket.readAll();
    if (bytes.isEmpty())
        return;
    // The first bytes prove that this connection is served, so the note that onConnected() held
    // back is written now.
    if (_connectionBytes == 0 && _unservedNoted) {
        _unservedNoted = false;
        note(QStringLiteral("connected to %1:%2").arg(_address.toString()).arg(_port));
    }
    _connectionBytes += bytes.size();
    // The splitter's count runs on across calls and connections. The difference is what this call
    // added: 12 before and 15 after gives a note about 3 bytes.
    const std::size_t skippedBefore = _splitter.skippedBytes();
    for (const JsonObjectSplitter::Piece& piece : _splitter.feed(std::string_view(bytes.constData(), bytes.size()))) {
        if (piece.kind == JsonObjectSplitter::Piece::Kind::oversized) {
            note(QStringLiteral("skipped an object of %1 bytes: too large").arg(piece.size));
            continue;
        }
        const std::optional<kx::json::Json> object = kx::json::parseLimited(piece.text);
        if (!object || !object->is_object()) {
            note(QStringLiteral("skipped %1 bytes that are no valid JSON object: %2")
                     .arg(piece.size)
                     .arg(QString::fromUtf8(piece.text.data(), qMin<qsizetype>(200, piece.text.size()))));
            continue;
        }
        // Dumped again rather than passed through, so that every object is one line whatever its spacing.
        const std::string line = object->dump(-1, ' ', false, kx::json::Json::error_handler_t::replace) + '\n';
        std::fwrite(line.data(), 1, line.size(), _out);
        // Each object is flushed at once, so a program reading from a pipe sees it without waiting
        // for a full buffer.
        std::fflush(_out);
    }
    if (_splitter.skippedBytes() != skippedBefore)
        note(QStringLiteral("skipped %1 bytes outside JSON objects").arg(_splitter.skippedBytes() - skippedBefore));
}

void DisplayMonitor::onUnconnected()
{
    // Must come before the reset, which sets the pending count to zero.
    if (_splitter.pendingBytes() > 0)
        note(QStringLiteral("connection ended inside an object; %1 bytes dropped").arg(_splitter.pendingBytes()));
    _splitter.reset();
    // Worked out before _wasConnected is cleared. A refused attempt leaves that flag false and
    // therefore counts as waiting, not as unserved.
    const bool unserved = _wasConnected && _connectionBytes == 0;
    _wasConnected = false;
    if (unserved) {
        if (!_unservedNoted) {
            _unservedNoted = true;
            note(QStringLiteral("the connection was closed before any data came; another display is probably "
                                "connected. Trying every %1 ms")
                     .arg(_retry.interval()));
        }
    } else if (!_waitingNoted) {
        _waitingNoted = true;
        note(QStringLiteral("waiting for %1:%2, trying every %3 ms")
                 .arg(_address.toString())
                 .arg(_port)
                 .arg(_retry.interval()));
    }
    // The timer fires once, so it has to be started after every failed or ended connection;
    // nothing else leads to another attempt.
    _retry.start();
}

void DisplayMonitor::note(const QString& text)
{
    const QByteArray line = "display_monitor: " + text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), _notes);
    std::fflush(_notes);
}
