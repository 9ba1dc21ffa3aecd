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
    if (readBufferBytes > 0)
        m_socket.setReadBufferSize(readBufferBytes);
    else
        resumeReading();
    connect(&m_socket, &QAbstractSocket::disconnected, this, [this] {
        readAvailable();
        m_ended = true;
    });
    m_socket.connectToHost(address, port);
}

DisplayClient::~DisplayClient()
{
    // The socket reports its own destruction as a disconnection; nothing is left to record then.
    m_socket.disconnect(this);
}

bool DisplayClient::waitConnected()
{
    return QTest::qWaitFor([this] { return isConnected() || m_socket.state() == QAbstractSocket::UnconnectedState; },
                           waitMs) &&
           isConnected();
}

bool DisplayClient::waitForBytes(qsizetype total)
{
    return QTest::qWaitFor([this, total] { return m_received.size() >= total || m_ended; }, waitMs) &&
           m_received.size() >= total;
}

bool DisplayClient::waitEnded()
{
    return QTest::qWaitFor([this] { return m_ended; }, waitMs);
}

void DisplayClient::resetConnection()
{
#ifdef Q_OS_UNIX
    // A zero linger time makes the close send a reset.
    const linger noLinger{1, 0};
    ::setsockopt(static_cast<int>(m_socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &noLinger, sizeof noLinger);
#endif
    m_socket.abort();
}

void DisplayClient::resumeReading()
{
    m_socket.setReadBufferSize(0);
    connect(&m_socket, &QTcpSocket::readyRead, this, &DisplayClient::readAvailable, Qt::UniqueConnection);
    readAvailable();
}

void DisplayClient::readAvailable()
{
    if (m_socket.isOpen())
        m_received += m_socket.readAll();
}
