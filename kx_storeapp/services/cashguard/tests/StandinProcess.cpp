#include "StandinProcess.h"

#include "kx_json/kx_json.h"
#include "support/HttpWire.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpSocket>

namespace {
using kx::json::Json;

std::optional<Json> parse(const QByteArray& bytes)
{
    return kx::json::parseLimited(std::string_view(bytes.constData(), bytes.size()));
}
} // namespace

StandinProcess::StandinProcess(QStringList extraArguments)
{
    _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--control-port"),
                          QStringLiteral("0")};
    arguments += extraArguments;
    _process.start(QStringLiteral(CASHGUARD_STANDIN_BINARY), arguments);
    if (!_process.waitForStarted(10000))
        return;
    static const QRegularExpression listening(
        QStringLiteral(R"(listening on http://[^:]+:(\d+)\S*, control port (\d+))"));
    QByteArray output;
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && !output.contains('\n')) {
        _process.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        output += _process.readAllStandardOutput();
    }
    const QRegularExpressionMatch match = listening.match(QString::fromUtf8(output));
    if (match.hasMatch()) {
        _port = static_cast<quint16>(match.captured(1).toUInt());
        _controlPort = static_cast<quint16>(match.captured(2).toUInt());
    }
}

StandinProcess::~StandinProcess()
{
    if (_process.state() != QProcess::NotRunning) {
        _process.kill();
        _process.waitForFinished(5000);
    }
}

QByteArray StandinProcess::call(const QByteArray& method, const QByteArray& target, const QByteArray& body)
{
    // Blocking on purpose: the service under test must not run while the stand-in is being set up.
    const HttpAnswer answer = exchange(_controlPort, httpRequest(method, target, body, "Connection: close\r\n"), 10000);
    return answer.status == 200 ? answer.body : QByteArray();
}

Json StandinProcess::control(const Json& settings)
{
    const std::optional<Json> state = parse(call("POST", "/_control", QByteArray::fromStdString(settings.dump())));
    return state ? *state : Json();
}

std::vector<Json> StandinProcess::requests()
{
    const std::optional<Json> list = parse(call("GET", "/_requests"));
    std::vector<Json> result;
    if (list && list->is_array()) {
        for (const Json& entry : *list)
            result.push_back(entry);
    }
    return result;
}

QStringList StandinProcess::endpoints()
{
    QStringList result;
    for (const Json& entry : requests()) {
        const QString path = QString::fromStdString(kx::json::stringFromJson(entry, "path"));
        // The slash is kept: "/CashGuardWebAPI/askStatusCG" becomes "/askStatusCG". A path without
        // a slash stays whole.
        result << path.mid(path.lastIndexOf(QLatin1Char('/')));
    }
    return result;
}

void StandinProcess::clearRequests()
{
    call("DELETE", "/_requests");
}
