/*
 * Writes HTTP/1.1 requests as raw bytes and cuts the answers back out of the received stream. The
 * polling helpers repeat post(), which goes through exchange() to exchangeAll(); that opens the
 * client socket and hands its growing buffer to takeAnswer(). No state outlives a call, and
 * failures show as an empty list, status 0 or an empty object.
 */
#include "HttpWire.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

QByteArray HttpAnswer::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QByteArray httpRequest(const QByteArray& method, const QByteArray& target, const QByteArray& body,
                       const QByteArray& extraHeaders)
{
    return method + " " + target + " HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\n" + extraHeaders +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray postRequest(const QByteArray& target, const QByteArray& body, const QByteArray& extraHeaders)
{
    return httpRequest("POST", target, body, extraHeaders);
}

bool takeAnswer(QByteArray& stream, HttpAnswer& answer, bool streamEnded)
{
    // Until a whole answer is there, stream and answer stay untouched, so after false the caller
    // can append bytes and call again.
    const qsizetype headEnd = stream.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    HttpAnswer taken;
    taken.head = stream.left(headEnd + 2);
    const QList<QByteArray> lines = stream.left(headEnd).split('\n');
    const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
    // "HTTP/1.1 404 Not Found" gives 404; a line without a number in second place gives 0.
    taken.status = statusLine.size() >= 2 ? statusLine.at(1).toInt() : 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        if (colon > 0)
            taken.headers.append({lines.at(i).left(colon).trimmed(), lines.at(i).mid(colon + 1).trimmed()});
    }
    bool declared = false;
    // A missing field fails to parse just like a malformed one, so both are treated as undeclared.
    qint64 length = taken.header("Content-Length").toLongLong(&declared);
    if (!declared || length < 0) {
        if (!streamEnded)
            return false;
        length = stream.size() - headEnd - 4;
    }
    if (stream.size() - headEnd - 4 < length)
        return false;
    taken.body = stream.mid(headEnd + 4, length);
    // What follows this answer stays in the stream: with headEnd 40 and length 10, 54 bytes go.
    stream.remove(0, headEnd + 4 + length);
    answer = std::move(taken);
    return true;
}

QList<HttpAnswer> exchangeAll(quint16 port, const QByteArray& request, int count, int timeoutMs, HttpWait wait)
{
    QList<HttpAnswer> answers;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(3000))
        return answers;
    socket.write(request);
    QByteArray stream;
    QElapsedTimer timer;
    timer.start();
    HttpAnswer answer;
    while (answers.size() < count && timer.elapsed() < timeoutMs) {
        // A closed socket can still hold unread bytes; they must be collected before the stream
        // counts as ended.
        if (socket.state() != QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0) {
            while (answers.size() < count && takeAnswer(stream, answer, true))
                answers.append(answer);
            break;
        }
        if (wait == HttpWait::RunningEventLoop)
            QTest::qWait(5);
        else
            socket.waitForReadyRead(100);
        stream += socket.readAll();
        while (answers.size() < count && takeAnswer(stream, answer))
            answers.append(answer);
    }
    return answers;
}

HttpAnswer exchange(quint16 port, const QByteArray& request, int timeoutMs)
{
    const QList<HttpAnswer> answers = exchangeAll(port, request, 1, timeoutMs);
    return answers.isEmpty() ? HttpAnswer{} : answers.first();
}

QJsonObject post(quint16 port, const QByteArray& path, const QByteArray& body)
{
    // The extra header asks the server to close, so that an answer without a length ends before
    // the time-out. A body that is no JSON object gives an empty object too.
    return QJsonDocument::fromJson(exchange(port, postRequest(path, body, "Connection: close\r\n")).body).object();
}

QJsonObject postWhenUp(quint16 port, const QByteArray& path, const QByteArray& body)
{
    QElapsedTimer timer;
    timer.start();
    QJsonObject answer;
    while (answer.isEmpty() && timer.elapsed() < 10000) {
        answer = post(port, path, body);
        if (answer.isEmpty())
            QTest::qWait(100);
    }
    return answer;
}

QJsonObject waitForFinalStatus(quint16 port, const QByteArray& path, const QByteArray& body)
{
    QElapsedTimer timer;
    timer.start();
    QJsonObject status;
    while (timer.elapsed() < 30000) {
        status = post(port, path, body);
        // An empty answer counts as unfinished and is retried; after 30 s the last answer is
        // returned, whatever it was.
        if (!status.isEmpty() && status.value(QStringLiteral("status")).toString() != QLatin1String("pending"))
            break;
        QTest::qWait(200);
    }
    return status;
}

quint16 freePort()
{
    QTcpServer probe;
    // Port 0 lets the system choose; the probe stops listening on return, which frees the port for
    // the caller.
    probe.listen(QHostAddress::AnyIPv4, 0);
    return probe.serverPort();
}
