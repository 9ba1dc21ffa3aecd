#pragma once
// A till that asks the HTTP service for a payment's state ten times a second, as the POS does while it
// waits for a card or cash payment, and counts the answers.

#include <QNetworkAccessManager>
#include <QObject>
#include <QTimer>

class PosPoller : public QObject
{
    Q_OBJECT
public:
    // Starts at once; `port` is the HTTP service's.
    explicit PosPoller(int port, QObject* parent = nullptr);

    int answered() const { return _answered; }

private:
    void _ask();

    const int _port;
    QNetworkAccessManager _client;
    QTimer _timer;
    int _answered = 0;
};
