#pragma once

#include "services/cashguard/CashGuardServerResponse.h"

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

#include <chrono>

// Sends POST requests to the CashGuard server over one shared, connection-reusing HTTP client and
// never waits for ever: connecting may take connectTimeout, and once the request has gone out the
// whole answer must arrive within answerTimeout. Every failure of the exchange — refused, reset,
// timed out, malformed, or a body that is not UTF-8 — comes back as the offline result.
class CashGuardHttpClient : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds connectTimeout{3000};
    static constexpr std::chrono::milliseconds answerTimeout{10000};

    explicit CashGuardHttpClient(QObject* parent = nullptr);

    // authorization is the whole header value; it is never logged.
    QCoro::Task<CashGuardServerResponse> post(QUrl url, QByteArray authorization, QByteArray body);

private:
    QNetworkAccessManager _manager;
};
