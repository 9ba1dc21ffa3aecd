#pragma once

#include <QTcpServer>

#include <functional>

class QAbstractSocket;

// Accepts connections as sockets that read from the network only when asked. A QTcpSocket copies
// everything into its own buffer first and asks the system how much is waiting before each read: one
// system call more for every request. While there is no room for another connection (see hasRoom),
// an accepted one waits in the server's pending list as usual, which also stops accepting until it is
// taken with nextPendingConnection().
class HttpListener : public QTcpServer
{
    Q_OBJECT
public:
    using QTcpServer::QTcpServer;

    // Whether a connection accepted now can be served at once.
    std::function<bool()> hasRoom = [] { return true; };

signals:
    // A connection to serve at once; the receiver takes ownership of the socket.
    void accepted(QAbstractSocket* socket);

protected:
    void incomingConnection(qintptr descriptor) override;
};
