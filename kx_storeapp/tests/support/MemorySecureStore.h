#pragma once

#include "platform/SecureStore.h"

#include <QHash>

// A secret store in memory for service tests; the keychain itself is tested against gnome-keyring.
class MemorySecureStore : public SecureStore
{
public:
    QHash<QString, QString> entries;

    QCoro::Task<std::optional<QString>> read(const QString& key) override
    {
        co_return entries.contains(key) ? std::optional<QString>(entries.value(key)) : std::nullopt;
    }
    QCoro::Task<bool> write(const QString& key, const QString& value) override
    {
        entries.insert(key, value);
        co_return true;
    }
    QCoro::Task<bool> remove(const QString& key) override
    {
        entries.remove(key);
        co_return true;
    }
};
