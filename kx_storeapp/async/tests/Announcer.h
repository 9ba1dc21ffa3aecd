#pragma once
// A signal the test emits when it likes, for waits on a signal.

#include <QObject>

class Announcer : public QObject
{
    Q_OBJECT

signals:
    void said(QString text);
};
