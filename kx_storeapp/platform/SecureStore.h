#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

// Texts kept in the platform's secret store (passwords), by key.
class SecureStore
{
public:
    // Where a written secret ended up: a password may leave a file only for a store that outlives the process.
    enum class WriteResult
    {
        stored,       // in the platform's secret store, there after a restart
        inMemoryOnly, // no secret store: kept for this session only
        failed,
    };

    virtual ~SecureStore() = default;

    // Nothing when no entry exists under the key.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<WriteResult> write(QString key, QString value) = 0;
    // True also when there was nothing to remove.
    virtual QCoro::Task<bool> remove(QString key) = 0;
};
