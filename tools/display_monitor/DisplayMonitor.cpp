#include "DisplayMonitor.h"

#include "kx_json/kx_json.h"

#include <optional>
#include <string>
#include <utility>

DisplayMonitor::DisplayMonitor(QHostAddress address, quint16 port, std::chrono::milliseconds retryInterval,
                               std::FILE* out, std::FILE* notes, QObject* parent)
    : QObject(parent), m_address(std::move(address)), m_port(port), m_out(out), m_notes(notes)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(retryInterval);
    connect(&m_retry, &QTimer::timeout, this, &DisplayMonitor::connectNow);
    connect(&m_socket, &QTcpSocket::connected, this, &DisplayMonitor::onConnected);
    connect(&m_socket, &QTcpSocket::readyRead, this, &DisplayMonitor::onReadyRead);
    connect(&m_socket, &QAbstractSocket::stateChanged, this, [this](QAbstractSocket::SocketState state) {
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
    if (m_socket.state() == QAbstractSocket::UnconnectedState)
        m_socket.connectToHost(m_address, m_port);
}

void DisplayMonitor::onConnected()
{
    m_waitingNoted = false;
    m_wasConnected = true;
    m_connectionBytes = 0;
    // While another display is served, each try connects and is closed at once: say so only once.
    if (!m_unservedNoted)
        note(QStringLiteral("connected to %1:%2").arg(m_address.toString()).arg(m_port));
}

void DisplayMonitor::onReadyRead()
{
    const QByteArray bytes = m_socket.readAll();
    if (bytes.isEmpty())
        return;
    if (m_connectionBytes == 0 && m_unservedNoted) {
        m_unservedNoted = false;
        note(QStringLiteral("connected to %1:%2").arg(m_address.toString()).arg(m_port));
    }
    m_connectionBytes += bytes.size();
    const std::size_t skippedBefore = m_splitter.skippedBytes();
    for (const JsonObjectSplitter::Piece& piece : m_splitter.feed(std::string_view(bytes.constData(), bytes.size()))) {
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
        std::fwrite(line.data(), 1, line.size(), m_out);
        std::fflush(m_out);
    }
    if (m_splitter.skippedBytes() != skippedBefore)
        note(QStringLiteral("skipped %1 bytes outside JSON objects").arg(m_splitter.skippedBytes() - skippedBefore));
}

void DisplayMonitor::onUnconnected()
{
    if (m_splitter.pendingBytes() > 0)
        note(QStringLiteral("connection ended inside an object; %1 bytes dropped").arg(m_splitter.pendingBytes()));
    m_splitter.reset();
    const bool unserved = m_wasConnected && m_connectionBytes == 0;
    m_wasConnected = false;
    if (unserved) {
        if (!m_unservedNoted) {
            m_unservedNoted = true;
            note(QStringLiteral("the connection was closed before any data came; another display is probably "
                                "connected. Trying every %1 ms")
                     .arg(m_retry.interval()));
        }
    } else if (!m_waitingNoted) {
        m_waitingNoted = true;
        note(QStringLiteral("waiting for %1:%2, trying every %3 ms")
                 .arg(m_address.toString())
                 .arg(m_port)
                 .arg(m_retry.interval()));
    }
    m_retry.start();
}

void DisplayMonitor::note(const QString& text)
{
    const QByteArray line = "display_monitor: " + text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), m_notes);
    std::fflush(m_notes);
}
