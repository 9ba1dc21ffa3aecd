#pragma once
// The client's side of HTTP in tests: request bytes, the one reader of answers off the wire, and calls
// that wait for their answers.

#include <QByteArray>
#include <QJsonObject>
#include <QList>

#include <utility>

// One answer as it came over the wire, for calls whose status code, headers or exact bytes matter.
struct HttpAnswer
{
    int status = 0;  // 0: no (complete) answer arrived
    QByteArray head; // status line and header lines exactly as sent, each ending in "\r\n"
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The value of the first header field of that name (names compare without regard to case).
    QByteArray header(const QByteArray& name) const;
};

// A request as a browser would send it, with a declared length; each extra header ends in "\r\n".
QByteArray httpRequest(const QByteArray& method, const QByteArray& target, const QByteArray& body,
                       const QByteArray& extraHeaders = {});
QByteArray postRequest(const QByteArray& target, const QByteArray& body, const QByteArray& extraHeaders = {});

// Splits one complete answer off the front of `stream`; false while none is complete. Its length is
// its Content-Length field; an answer without one runs to the end of the connection, so it is complete
// only once `streamEnded`.
bool takeAnswer(QByteArray& stream, HttpAnswer& answer, bool streamEnded = false);

// How a call waits for its answers. A server in another process is waited for blocking, so that nothing
// else of the test runs meanwhile; a server on the calling thread needs that thread's event loop to run.
enum class HttpWait
{
    Blocking,
    RunningEventLoop
};

// Sends the raw request bytes and collects answers until `count` arrived, the server closed or the time
// ran out. The sending side stays open, so an answer that arrives before the body was sent shows that
// the server decided without waiting for it.
QList<HttpAnswer> exchangeAll(quint16 port, const QByteArray& request, int count = 1, int timeoutMs = 5000,
                              HttpWait wait = HttpWait::Blocking);
// The first answer to the request; status 0 when none came.
HttpAnswer exchange(quint16 port, const QByteArray& request, int timeoutMs = 5000);

// One POST on its own connection; the answer's JSON object, empty when no answer came.
QJsonObject post(quint16 port, const QByteArray& path, const QByteArray& body);
// Posts until the application answers (it may still be starting), for up to 10 s.
QJsonObject postWhenUp(quint16 port, const QByteArray& path, const QByteArray& body);
// Polls a status call until the answer is no longer "pending" (or 30 s have passed).
QJsonObject waitForFinalStatus(quint16 port, const QByteArray& path, const QByteArray& body);

// A port that was free a moment ago.
quint16 freePort();
