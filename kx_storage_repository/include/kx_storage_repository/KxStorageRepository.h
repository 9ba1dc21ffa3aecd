#pragma once

#include "kx_storage_repository/KeyValueStore.h"
#include "kx_storage_repository/SettingKeys.h"

#include <QHash>

#include <functional>

// One typed cache with the init-and-get rule: reading a key the store has never held writes the
// default. Only values this process wrote or initialised are cached; values merely read from the
// store are read again every time, so changes made behind the application's back are seen.
template <typename T> class CachedInitAndGet
{
public:
    using Reader = std::function<StoredValue<T>(const QString&)>;
    using Writer = std::function<QCoro::Task<bool>(QString, T)>;

    CachedInitAndGet(Reader reader, Writer writer) : _reader(std::move(reader)), _writer(std::move(writer)) {}

    T initAndGet(const QString& key, const T& defaultValue)
    {
        if (auto it = _cache.constFind(key); it != _cache.constEnd())
            return *it;
        const StoredValue<T> stored = _reader(key);
        if (stored.hasValue())
            return stored.value();
        if (stored.isWrongType())
            return defaultValue;    // left alone: neither overwritten nor cached
        _writer(key, defaultValue); // not waited for
        _cache.insert(key, defaultValue);
        return defaultValue;
    }

    // The cache is updated before the write starts, so an init-and-get right after sees the value.
    QCoro::Task<bool> set(QString key, T value)
    {
        _cache.insert(key, value);
        return _writer(std::move(key), std::move(value));
    }

private:
    Reader _reader;
    Writer _writer;
    QHash<QString, T> _cache;
};

// The application's typed settings over the preference store.
class KxStorageRepository
{
public:
    explicit KxStorageRepository(KeyValueStore& store);

    QString initAndGetString(const QString& key, const QString& defaultValue);
    bool initAndGetBool(const QString& key, bool defaultValue = false);
    qint64 initAndGetInt(const QString& key, qint64 defaultValue = 0);

    // The caches see the value at once; the returned task tells whether the store kept it.
    QCoro::Task<bool> setString(QString key, QString value);
    QCoro::Task<bool> setBool(QString key, bool value);
    QCoro::Task<bool> setInt(QString key, qint64 value);
    // Completes only once the store has finished writing.
    QCoro::Task<bool> setIntAndWait(QString key, qint64 value);

    // The same for a row of the settings catalogue, with its default.
    QString initAndGet(const Setting<QString>& setting) { return initAndGetString(setting.key, setting.defaultValue); }
    bool initAndGet(const Setting<bool>& setting) { return initAndGetBool(setting.key, setting.defaultValue); }
    qint64 initAndGet(const Setting<qint64>& setting) { return initAndGetInt(setting.key, setting.defaultValue); }
    QCoro::Task<bool> set(Setting<QString> setting, QString value)
    {
        return setString(std::move(setting.key), std::move(value));
    }
    QCoro::Task<bool> set(Setting<bool> setting, bool value) { return setBool(std::move(setting.key), value); }
    QCoro::Task<bool> set(Setting<qint64> setting, qint64 value) { return setInt(std::move(setting.key), value); }

private:
    CachedInitAndGet<qint64> _ints;
    CachedInitAndGet<bool> _bools;
    CachedInitAndGet<QString> _strings;
};
