#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

// Texts kept in the platform's secret store (passwords), by key.
class SecureStore
{
public:
    virtual ~SecureStore() = default;

    // Nothing when no entry exists under the key.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<bool> write(QString key, QString value) = 0;
    // True also when there was nothing to remove.
    virtual QCoro::Task<bool> remove(QString key) = 0;
};
