#include "services/cashguard/CashGuardHttpClient.h"

#include "async/Guarded.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>

#include <coroutine>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lc, "CashGuardService")

// The server's answers are a word or a small JSON object; anything near this size is not one of them.
constexpr qint64 maxBodyBytes = 1024 * 1024;

constexpr const char* sentProperty = "kxRequestSent";

// Errors that still mean an HTTP answer arrived: Qt reports 4xx and 5xx statuses as errors too.
bool answeredByServer(QNetworkReply::NetworkError error)
{
    const int code = static_cast<int>(error);
    if (error == QNetworkReply::NoError)
        return true;
    if (error == QNetworkReply::ContentReSendError)
        return false;
    return (code >= 201 && code <= 299) || (code >= 401 && code <= 499);
}
// Resumes the request when its reply finishes, or when the reply is destroyed unfinished because the
// client is torn down. The latter resumes from the event loop, after the owner's teardown is over, so
// that the awaiting code meets a finished teardown and its own guards rather than a half-destroyed
// object. A coroutine left suspended for ever would hold its whole call chain in memory.
class ReplyDone
{
public:
    explicit ReplyDone(QNetworkReply* reply) : _reply(reply) {}

    bool await_ready() const { return _reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> awaiting)
    {
        auto resumed = std::make_shared<bool>(false);
        auto resumeOnce = [awaiting, resumed] {
            if (std::exchange(*resumed, true))
                return;
            awaiting.resume();
        };
        QObject::connect(_reply, &QNetworkReply::finished, _reply, resumeOnce);
        QObject::connect(_reply, &QObject::destroyed, QCoreApplication::instance(),
                         [resumeOnce] { QTimer::singleShot(0, QCoreApplication::instance(), resumeOnce); });
    }
    void await_resume() const {}

private:
    QNetworkReply* _reply;
};
} // namespace

CashGuardHttpClient::CashGuardHttpClient(QObject* parent) : QObject(parent)
{
    // The recycler's server stands in the shop's own network; a system proxy would only be in the way.
    _manager.setProxy(QNetworkProxy::NoProxy);
}

QCoro::Task<CashGuardServerResponse> CashGuardHttpClient::post(QUrl url, QByteArray authorization, QByteArray body)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; charset=utf-8"));
    request.setRawHeader(QByteArrayLiteral("Authorization"), authorization);
    // The status code is taken as it comes: no redirect is followed, no 401 answered with other credentials.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // An uncompressed answer, so that its length can be checked against the declared one.
    request.setRawHeader(QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("identity"));

    QPointer<QNetworkReply> reply = _manager.post(request, body);

    // Owned by the reply, so it outlives an abort that finishes the reply from inside its own timeout.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    deadline->setTimerType(Qt::PreciseTimer); // a coarse timer may fire 5 % early
    auto failure = std::make_shared<QString>();
    connect(deadline, &QTimer::timeout, reply, [reply, failure] {
        *failure = reply->property(sentProperty).toBool()
                       ? QStringLiteral("no answer within %1 ms").arg(answerTimeout.count())
                       : QStringLiteral("no connection within %1 ms").arg(connectTimeout.count());
        reply->abort();
    });
    // Only the first send starts the answer time: a resend over a fresh connection must not extend it.
    connect(reply, &QNetworkReply::requestSent, deadline, [reply, deadline] {
        if (reply->property(sentProperty).toBool())
            return;
        reply->setProperty(sentProperty, true);
        deadline->start(answerTimeout);
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, failure](qint64 received, qint64) {
        if (received > maxBodyBytes && failure->isEmpty()) {
            *failure = QStringLiteral("answer larger than %1 bytes").arg(maxBodyBytes);
            reply->abort();
        }
    });
    deadline->start(connectTimeout);

    // The reply belongs to the client's manager: while the client lives, so does the reply.
    auto done = kx::async::guarded(this, ReplyDone(reply));
    const bool clientLives = co_await done;
    const QString target = url.toDisplayString();
    if (!clientLives) {
        qCDebug(lc).noquote() << u"_performServerRequest(): "_s + target + u" failed: the client was shut down"_s;
        co_return CashGuardServerResponse::offlineResult();
    }
    deadline->stop();

    if (!failure->isEmpty()) {
        reply->deleteLater();
        qCDebug(lc).noquote() << u"_performServerRequest(): "_s + target + u" failed: "_s + *failure;
        co_return CashGuardServerResponse::offlineResult();
    }
    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QVariant declaredLength = reply->header(QNetworkRequest::ContentLengthHeader);
    const QString errorText = reply->errorString();
    const QByteArray bytes = reply->isOpen() ? reply->readAll() : QByteArray();
    reply->deleteLater();

    if (!answeredByServer(error) || !status.isValid()) {
        qCDebug(lc).noquote() << u"_performServerRequest(): "_s + target + u" failed: "_s + errorText;
        co_return CashGuardServerResponse::offlineResult();
    }
    // A connection reset mid-answer is not always reported as an error; a short body gives it away.
    if (declaredLength.isValid() && declaredLength.toLongLong() != bytes.size()) {
        qCDebug(lc).noquote() << u"_performServerRequest(): "_s + target + u" failed: the answer broke off after "_s +
                                     QString::number(bytes.size()) + u" of "_s + declaredLength.toString() +
                                     u" bytes"_s;
        co_return CashGuardServerResponse::offlineResult();
    }

    // Strict: a byte order mark stays part of the text, and ill-formed bytes make the answer unusable.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        qCDebug(lc).noquote() << u"_performServerRequest(): "_s + target + u" answered "_s +
                                     QString::number(status.toInt()) + u" with a body that is not valid UTF-8"_s;
        co_return CashGuardServerResponse::offlineResult();
    }
    co_return CashGuardServerResponse{status.toInt(), std::move(text), false};
}
