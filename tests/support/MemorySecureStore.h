#pragma once
// A secret store in memory for service tests; reads and writes can be slowed down to open a window for races.

#include "platform/SecureStore.h"

#include <QCoroTimer>
#include <QHash>
#include <QTimer>

#include <chrono>

class MemorySecureStore : public SecureStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        ++reads;
        if (readDelay.count() > 0) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(readDelay);
            co_await timer;
        }
        if (!entries.contains(key))
            co_return std::nullopt;
        co_return entries.value(key);
    }

    // Plays a working secret store unless told otherwise: what is stored here outlives the service under
    // test; with another writeResult nothing is kept.
    QCoro::Task<WriteResult> write(QString key, QString value) override
    {
        if (writeDelay.count() > 0) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(writeDelay);
            co_await timer;
        }
        if (writeResult == WriteResult::stored)
            entries.insert(key, value);
        co_return writeResult;
    }

    QCoro::Task<bool> remove(QString key) override
    {
        entries.remove(key);
        co_return true;
    }

    QHash<QString, QString> entries;
    std::chrono::milliseconds readDelay{0};
    std::chrono::milliseconds writeDelay{0};
    int reads = 0;
    WriteResult writeResult = WriteResult::stored;
};
