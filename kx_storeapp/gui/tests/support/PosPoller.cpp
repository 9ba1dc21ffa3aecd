/*
 * Each timer tick posts the same fixed request, and the reply's finished handler counts it unless
 * it ended in an error. A tick does not wait for the reply before it, so requests can overlap.
 */
#include "gui/tests/support/PosPoller.h"

#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

PosPoller::PosPoller(int port, QObject* parent) : QObject(parent), _port(port)
{
    _client.setProxy(QNetworkProxy::NoProxy);
    _timer.setInterval(100);
    connect(&_timer, &QTimer::timeout, this, &PosPoller::_ask);
    _timer.start();
}

void PosPoller::_ask()
{
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/T1/transaction_status").arg(_port)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply = _client.post(request, QByteArrayLiteral(R"({"id":"R1","type":"payment"})"));
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        if (reply->error() == QNetworkReply::NoError)
            ++_answered;
        // The reply is still emitting its signal here, so it may only be deleted later.
        reply->deleteLater();
    });
}
