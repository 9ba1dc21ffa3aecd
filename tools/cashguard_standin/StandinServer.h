#pragma once
// The CashGuard server stand-in: the five endpoints below a configurable path behind Basic
// authorisation, faults on demand, a record of every request, and control endpoints ("/_control",
// "/_requests", "/_state") that are served on the API port and on an optional control port. The
// control port stays reachable while the API port refuses or swallows connections.

#include "DeviceSimulator.h"
#include "HttpMessage.h"

#include "kx_json/kx_json_fwd.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QTcpSocket;

class StandinServer : public QObject
{
    Q_OBJECT
public:
    enum class Fault
    {
        none,
        refuse,       // the API port is closed: connections are refused
        blackhole,    // the API port takes no connections and says nothing: connecting times out
        hang,         // requests are read and never answered
        unauthorized, // every request is answered 401
        garbage,      // 200 with a body that is neither UTF-8 nor JSON
        reset,        // the answer breaks off and the connection is reset
    };

    struct Settings
    {
        QString path = QStringLiteral("/CashGuardWebAPI");
        QString user = QStringLiteral("user");
        QString password;
        Fault fault = Fault::none;
        // Only this endpoint (e.g. "/askStatusCG") suffers the fault; empty for all of them.
        QString faultEndpoint;
        // Every API answer waits this long, as a slow server's would.
        int delayMs = 0;
    };

    explicit StandinServer(Settings settings, QObject* parent = nullptr);
    ~StandinServer() override;

    DeviceSimulator& devices() { return _devices; }

    // controlPort < 0: no separate control port; 0: any free one.
    bool start(const QHostAddress& address, quint16 port, int controlPort);
    quint16 port() const { return _port; }
    quint16 controlPort() const { return _control.isListening() ? _control.serverPort() : 0; }

    static std::optional<Fault> faultFromName(const QString& name);
    static QString faultName(Fault fault);

    // Applies a control document; the result describes the settings now in force.
    kx::json::Json applyControl(const kx::json::Json& control);

private:
    struct ScriptedAnswer
    {
        int status = 200;
        QByteArray body;
    };

    void onNewConnection(QTcpServer* server, bool controlOnly);
    void onReadyRead(QTcpSocket* socket, bool controlOnly);
    void handle(QTcpSocket* socket, const HttpRequest& request, bool controlOnly);
    void handleControl(QTcpSocket* socket, const HttpRequest& request);
    void handleApi(QTcpSocket* socket, const HttpRequest& request, const QByteArray& endpoint);
    void answer(QTcpSocket* socket, const HttpRequest& request, int status, const QByteArray& contentType,
                const QByteArray& body, const std::vector<QByteArray>& extraHeaders = {});
    // An API answer: sent after the configured delay.
    void answerApi(QTcpSocket* socket, const HttpRequest& request, int status, const QByteArray& contentType,
                   const QByteArray& body, const std::vector<QByteArray>& extraHeaders = {});
    void resetMidAnswer(QTcpSocket* socket);
    void record(const HttpRequest& request);
    bool authorised(const HttpRequest& request) const;
    void applyFault(Fault fault);
    void openApiPort(int backlog);
    void closeApiConnections();
    // Closes at once and forgets the connection.
    void dropSocket(QTcpSocket* socket);
    kx::json::Json describe();
    void log(const QByteArray& line) const;

    Settings _settings;
    DeviceSimulator _devices;
    QHostAddress _address;
    quint16 _port = 0;
    QTcpServer _api;
    QTcpServer _control;
    QHash<QTcpSocket*, QByteArray> _buffers;
    QList<QTcpSocket*> _apiSockets;
    // Connections made to our own API port to fill its accept queue in the blackhole fault.
    std::vector<std::unique_ptr<QTcpSocket>> _fillers;
    std::map<QByteArray, ScriptedAnswer> _scripted;
    std::vector<kx::json::Json> _requests;
};
