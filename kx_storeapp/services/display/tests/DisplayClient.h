#pragma once
// A customer display played by the tests: a real TCP client that records every byte it receives.

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTcpSocket>

class DisplayClient : public QObject
{
    Q_OBJECT
public:
    // readBufferBytes > 0 makes a display that stops reading once that much has arrived.
    explicit DisplayClient(quint16 port, const QHostAddress& address = QHostAddress(QHostAddress::LocalHost),
                           qint64 readBufferBytes = 0);
    ~DisplayClient() override;

    QTcpSocket& socket() { return _socket; }
    const QByteArray& received() const { return _received; }
    bool isConnected() const { return _socket.state() == QAbstractSocket::ConnectedState; }
    // The connection was closed, by either side.
    bool hasEnded() const { return _ended; }

    bool waitConnected();
    // Waits until at least this many bytes have arrived in all.
    bool waitForBytes(qsizetype total);
    bool waitEnded();
    // Closes with a reset instead of an orderly close.
    void resetConnection();
    // A display that stopped reading starts again.
    void resumeReading();

private:
    void readAvailable();

    QTcpSocket _socket;
    QByteArray _received;
    bool _ended = false;
};
