/*
 * Collects everything a TCP peer sends into one buffer that tests wait on. Socket signals fill it
 * and mark the end, while the wait methods run the event loop so those signals arrive. A paused
 * client leaves bytes in the socket until resumeReading() or a disconnection.
 */
#include "DisplayClient.h"

#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#endif

namespace {
constexpr int waitMs = 10000;
}

DisplayClient::DisplayClient(quint16 port, const QHostAddress& address, qint64 readBufferBytes)
{
    // With a limit, readyRead stays unconnected, so the socket's buffer fills and TCP holds the
    // sender back.
    if (readBufferBytes > 0)
        _socket.setReadBufferSize(readBufferBytes);
    else
        resumeReading();
    // Drains before setting _ended, so a wait stopped by the flag counts the last bytes.
    connect(&_socket, &QAbstractSocket::disconnected, this, [this] {
        readAvailable();
        _ended = true;
    });
    _socket.connectToHost(address, port);
}

DisplayClient::~DisplayClient()
{
    // The socket reports its own destruction as a disconnection; nothing is left to record then.
    _socket.disconnect(this);
}

bool DisplayClient::waitConnected()
{
    // A refused connection falls back to UnconnectedState, ending the wait early.
    return QTest::qWaitFor([this] { return isConnected() || _socket.state() == QAbstractSocket::UnconnectedState; },
                           waitMs) &&
           isConnected();
}

bool DisplayClient::waitForBytes(qsizetype total)
{
    return QTest::qWaitFor([this, total] { return _received.size() >= total || _ended; }, waitMs) &&
           _received.size() >= total;
}

bool DisplayClient::waitEnded()
{
    return QTest::qWaitFor([this] { return _ended; }, waitMs);
}

void DisplayClient::resetConnection()
{
#ifdef Q_OS_UNIX
    // A zero linger time makes the close send a reset.
    const linger noLinger{1, 0};
    ::setsockopt(static_cast<int>(_socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &noLinger, sizeof noLinger);
#endif
    _socket.abort();
}

void DisplayClient::resumeReading()
{
    _socket.setReadBufferSize(0);
    connect(&_socket, &QTcpSocket::readyRead, this, &DisplayClient::readAvailable, Qt::UniqueConnection);
    // Bytes already buffered may bring no further readyRead.
    readAvailable();
}

void DisplayClient::readAvailable()
{
    if (_socket.isOpen())
        _received += _socket.readAll();
}
