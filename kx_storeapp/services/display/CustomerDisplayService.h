#pragma once

#include "kxstore_common/config/AppLanguage.h"

#include <QHostAddress>
#include <QObject>

#include <functional>

class CustomerDisplayMessage;
class QTcpServer;
class QTcpSocket;

// The link to the customer display program: a TCP server on 127.0.0.1 that serves one display at a
// time and writes each message to it as compact UTF-8 JSON, back to back, with no separator.
// A connection that arrives while a display is served is closed at once; it never displaces the
// served one. changed() tells that a display connected or went away.
//
// A display that stops reading would make the socket's send buffer grow with every message; once
// the data waiting for it would pass maxUnsentBytes it is dropped (and may connect again).
class CustomerDisplayService : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 defaultPort = 4567;
    static constexpr qint64 defaultMaxUnsentBytes = 8 * 1024 * 1024;

    // Asked on every new connection for the settings message that opens it.
    using LanguageSource = std::function<AppLanguage()>;
    using AutostartSource = std::function<bool()>;

    // Port 0 picks a free port (see serverPort()). Empty sources give Deutsch and true.
    CustomerDisplayService(quint16 port, LanguageSource language, AutostartSource autostart,
                           qint64 maxUnsentBytes = defaultMaxUnsentBytes, QObject* parent = nullptr);
    ~CustomerDisplayService() override;

    // Binds 127.0.0.1 and accepts displays. Failure is logged and leaves the service without a
    // server: every sendMessage() then does nothing. Calling it again while listening changes nothing.
    bool startServer();

    bool isListening() const;
    quint16 port() const { return _port; }
    // The bound address and port; null and 0 while not listening.
    QHostAddress serverAddress() const;
    quint16 serverPort() const;

    // Whether a display is connected.
    bool isConnected() const { return _client != nullptr; }
    // Bytes written for the connected display that have not left the application yet.
    qint64 unsentBytes() const;

    // Writes the message to the connected display; without one it is dropped (nothing is queued).
    void sendMessage(const CustomerDisplayMessage& message);

signals:
    void changed();

private:
    void _acceptPending();
    void _handleConnection(QTcpSocket* socket);
    void _sendSettings();
    void _write(const QByteArray& bytes);
    void _dropClient();

    const quint16 _port;
    const LanguageSource _language;
    const AutostartSource _autostart;
    const qint64 _maxUnsentBytes;
    QTcpServer* _server;
    QTcpSocket* _client = nullptr;
    bool _refusalLogged = false;
};
