#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

// A page's rebuild after service notifications: any number of requests within one turn of the event loop
// give one rebuild, run later from the loop, never inside the notifying signal. The owner is the context
// of the queued call, so a page that is gone by then gets nothing.
class CoalescedRebuild
{
public:
    CoalescedRebuild(QObject* owner, std::function<void()> rebuild) : _owner(owner), _rebuild(std::move(rebuild)) {}

    void request()
    {
        if (_pending || !_owner)
            return;
        _pending = true;
        QMetaObject::invokeMethod(
            _owner,
            [this] {
                _pending = false;
                _rebuild();
            },
            Qt::QueuedConnection);
    }

    bool pending() const { return _pending; }

private:
    QPointer<QObject> _owner;
    std::function<void()> _rebuild;
    bool _pending = false;
};
