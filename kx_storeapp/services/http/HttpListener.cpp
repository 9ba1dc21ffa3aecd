/*
 * Wraps an accepted descriptor in an unbuffered socket and hands it over by signal, or leaves it
 * to the base class's pending list.
 */
#include "services/http/HttpListener.h"

#include <QAbstractSocket>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <unistd.h>
#endif

void HttpListener::incomingConnection(qintptr descriptor)
{
    if (!hasRoom()) {
        QTcpServer::incomingConnection(descriptor);
        return;
    }
    // A plain QAbstractSocket is unbuffered: reads go straight to the network.
    auto* socket = new QAbstractSocket(QAbstractSocket::TcpSocket, this);
    if (!socket->setSocketDescriptor(descriptor)) {
        // A socket that refused the descriptor does not own it, so it is closed separately.
        delete socket;
#ifdef Q_OS_WIN
        ::closesocket(static_cast<SOCKET>(descriptor));
#else
        ::close(static_cast<int>(descriptor));
#endif
        return;
    }
    emit accepted(socket);
}
