#include "support/CashGuardStandin.h"

#include "support/HttpWire.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>

namespace {
QString outputFile(const QTemporaryDir& folder)
{
    return folder.filePath(QStringLiteral("standin.log"));
}
} // namespace

CashGuardStandin::CashGuardStandin(int paymentMs, const QStringList& moreArguments)
{
    _process.setStandardOutputFile(outputFile(_folder));
    _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    _process.start(QStringLiteral(KX_CASHGUARD_STANDIN_BINARY),
                   QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--control-port"),
                               QStringLiteral("0"), QStringLiteral("--logged-in"), QStringLiteral("--payment-ms"),
                               QString::number(paymentMs)} +
                       moreArguments);
    static const QRegularExpression listening(
        QStringLiteral(R"(listening on http://[^:]+:(\d+)\S*, control port (\d+))"));
    QElapsedTimer timer;
    timer.start();
    while (port == 0 && timer.elapsed() < 10000 && _process.state() != QProcess::NotRunning) {
        const QRegularExpressionMatch match = listening.match(QString::fromUtf8(output()));
        if (match.hasMatch()) {
            port = static_cast<quint16>(match.captured(1).toUInt());
            _controlPort = static_cast<quint16>(match.captured(2).toUInt());
        } else {
            QThread::msleep(20);
        }
    }
}

CashGuardStandin::~CashGuardStandin()
{
    _process.kill();
    // Members go in reverse order, so the folder holding the log is removed last, after the
    // process has ended.
    _process.waitForFinished();
}

bool CashGuardStandin::control(const QByteArray& settings)
{
    return exchange(_controlPort, postRequest("/_control", settings)).status == 200;
}

QJsonArray CashGuardStandin::requests()
{
    const HttpAnswer answer =
        exchange(_controlPort, "GET /_requests HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n");
    // A body that is no JSON array yields an empty one, so a failed call looks like no requests.
    return QJsonDocument::fromJson(answer.body).array();
}

void CashGuardStandin::clearRequests()
{
    exchange(_controlPort, "DELETE /_requests HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n");
}

int CashGuardStandin::requestsTo(const QString& endpoint)
{
    const QJsonArray all = requests();
    return int(std::count_if(all.begin(), all.end(), [&](const QJsonValue& request) {
        // Matches the path's end, so any prefix counts, but a path with a query string after the
        // endpoint does not.
        return request[QStringLiteral("path")].toString().endsWith(endpoint);
    }));
}

QByteArray CashGuardStandin::output() const
{
    QFile file(outputFile(_folder));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
