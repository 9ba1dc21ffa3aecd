#pragma once
// Just enough HTTP/1.1 for a test server: requests with a Content-Length body (or none), keep-alive,
// and answers with a declared length.

#include <QByteArray>

#include <utility>
#include <vector>

struct HttpRequest
{
    QByteArray method;
    QByteArray target;
    QByteArray version;
    // In arrival order, names as sent.
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The first header of that name, compared without regard to case; empty when absent.
    QByteArray header(const QByteArray& name) const;
    bool keepAlive() const;
};

class HttpRequestReader
{
public:
    enum class Result
    {
        incomplete,
        complete,
        bad,
        tooLarge
    };

    static constexpr qsizetype maxHeaderBytes = 16 * 1024;
    static constexpr qsizetype maxBodyBytes = 256 * 1024;

    // Takes one whole request off the front of the buffer when it is there.
    static Result take(QByteArray& buffer, HttpRequest& request);
};

QByteArray reasonPhrase(int status);

// A whole answer. Extra headers are complete lines without the line break.
QByteArray httpAnswer(int status, const QByteArray& contentType, const QByteArray& body, bool keepAlive,
                      const std::vector<QByteArray>& extraHeaders = {});
