/*
 * Cuts HTTP requests out of a growing byte buffer and builds answers, without touching a socket.
 * The caller appends what arrives and calls take() until it no longer reports complete, because
 * one read may bring half a request or several. Buffer and request change only when the result is
 * complete.
 */
#include "HttpMessage.h"

#include <QList>

QByteArray HttpRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool HttpRequest::keepAlive() const
{
    const QByteArray connection = header("Connection").trimmed().toLower();
    // HTTP/1.1 connections stay open unless the client says "close"; HTTP/1.0 ones close unless it
    // asks for "keep-alive".
    if (version == "HTTP/1.0")
        return connection == "keep-alive";
    return connection != "close";
}

HttpRequestReader::Result HttpRequestReader::take(QByteArray& buffer, HttpRequest& request)
{
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    // Without this limit a client that never sends the empty line would make the buffer grow
    // without end.
    if (headerEnd < 0)
        return buffer.size() > maxHeaderBytes ? Result::tooLarge : Result::incomplete;
    if (headerEnd > maxHeaderBytes)
        return Result::tooLarge;

    HttpRequest parsed;
    // Splitting at '\n' leaves a '\r' at the line ends, which the trimming below removes.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1."))
        return Result::bad;
    parsed.method = requestLine[0];
    parsed.target = requestLine[1];
    parsed.version = requestLine[2];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // A position of -1 means no colon and 0 an empty name; neither is a header.
        if (colon <= 0)
            return Result::bad;
        parsed.headers.emplace_back(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    if (!parsed.header("Transfer-Encoding").isEmpty())
        return Result::bad; // chunked bodies are not needed by any client of this server

    // Without a Content-Length the body is empty, and bytes after the headers belong to the next
    // request.
    qsizetype length = 0;
    const QByteArray lengthText = parsed.header("Content-Length");
    if (!lengthText.isEmpty()) {
        bool ok = false;
        length = lengthText.toLongLong(&ok);
        if (!ok || length < 0)
            return Result::bad;
        // Judged from the headers alone, so an oversized body is refused before it has been
        // collected.
        if (length > maxBodyBytes)
            return Result::tooLarge;
    }
    // The 4 skips the blank line's "\r\n\r\n". With headerEnd 100 and length 20 the body starts at
    // 104, 124 bytes must be there, and exactly those are removed, leaving a following request in
    // place.
    const qsizetype bodyStart = headerEnd + 4;
    if (buffer.size() - bodyStart < length)
        return Result::incomplete;
    parsed.body = buffer.mid(bodyStart, length);
    buffer.remove(0, bodyStart + length);
    request = std::move(parsed);
    return Result::complete;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 413:
        return "Payload Too Large";
    default:
        return "Status";
    }
}

QByteArray httpAnswer(int status, const QByteArray& contentType, const QByteArray& body, bool keepAlive,
                      const std::vector<QByteArray>& extraHeaders)
{
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    answer += "Content-Type: " + contentType + "\r\n";
    answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    answer += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    for (const QByteArray& line : extraHeaders)
        answer += line + "\r\n";
    answer += "\r\n";
    answer += body;
    return answer;
}
