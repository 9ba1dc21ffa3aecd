#pragma once
// The CashGuard server stand-in on free loopback ports, driven through its control port, which stays
// reachable whatever fault the API port plays. Its output goes to a file: a pipe nobody reads would stop
// it at its next log line once full.

#include <QJsonArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

class CashGuardStandin
{
public:
    // A payment takes `paymentMs`; `moreArguments` are passed on (e.g. "--password", "other").
    explicit CashGuardStandin(int paymentMs = 600, const QStringList& moreArguments = {});
    ~CashGuardStandin();
    CashGuardStandin(const CashGuardStandin&) = delete;
    CashGuardStandin& operator=(const CashGuardStandin&) = delete;

    // The API port; 0 when the stand-in did not start.
    quint16 port = 0;

    // Sets what the control endpoint takes, e.g. R"({"fault":"reset"})"; true when it was taken.
    bool control(const QByteArray& settings);
    // Every API request so far: {"method", "path", "headers", "body"}, in arrival order.
    QJsonArray requests();
    void clearRequests();
    // API requests so far to the endpoint, e.g. "/askStatusCG".
    int requestsTo(const QString& endpoint);
    // What the stand-in has printed so far.
    QByteArray output() const;

private:
    QTemporaryDir _folder;
    QProcess _process;
    quint16 _controlPort = 0;
};
