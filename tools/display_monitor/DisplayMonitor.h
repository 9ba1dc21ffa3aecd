#pragma once

#include "JsonObjectSplitter.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include <chrono>
#include <cstdio>

// Watches the customer display link like a display program would: connects to the application,
// prints every JSON object it receives as one compact line on `out`, and connects again whenever the
// connection is refused or ends (the application may be restarted at any time). Notes go to `notes`.
class DisplayMonitor : public QObject
{
    Q_OBJECT
public:
    DisplayMonitor(QHostAddress address, quint16 port, std::chrono::milliseconds retryInterval, std::FILE* out,
                   std::FILE* notes, QObject* parent = nullptr);

    void start();

private:
    void connectNow();
    void onConnected();
    void onReadyRead();
    void onUnconnected();
    void note(const QString& text);

    const QHostAddress _address;
    const quint16 _port;
    std::FILE* const _out;
    std::FILE* const _notes;
    QTcpSocket _socket;
    QTimer _retry;
    JsonObjectSplitter _splitter;
    bool _waitingNoted = false;
    // Bytes of the current connection; a connection that ends without any was not served.
    qint64 _connectionBytes = 0;
    bool _wasConnected = false;
    bool _unservedNoted = false;
};
