#pragma once
// Runs the CashGuard server stand-in as a child process on free loopback ports and drives it through
// its control port, which stays reachable whatever fault the API port is playing.

#include "kx_json/kx_json_fwd.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <vector>

class StandinProcess
{
public:
    explicit StandinProcess(QStringList extraArguments = {});
    ~StandinProcess();

    // True once the stand-in has reported its ports.
    bool isRunning() const { return _port != 0; }
    quint16 port() const { return _port; }

    // POST /_control; the stand-in's settings afterwards, or null when it could not be reached.
    kx::json::Json control(const kx::json::Json& settings);
    // Every API request received so far: {"method", "path", "headers", "body"} in arrival order.
    std::vector<kx::json::Json> requests();
    // The paths of requests() without the API path, e.g. "/askStatusCG".
    QStringList endpoints();
    void clearRequests();

private:
    QByteArray call(const QByteArray& method, const QByteArray& target, const QByteArray& body = {});

    QProcess _process;
    quint16 _port = 0;
    quint16 _controlPort = 0;
};
