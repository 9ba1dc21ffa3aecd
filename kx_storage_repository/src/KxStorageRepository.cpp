#include "kx_storage_repository/KxStorageRepository.h"

KxStorageRepository::KxStorageRepository(KeyValueStore& store)
    : _ints([&store](const QString& key) { return store.getInt(key); },
            [&store](QString key, qint64 value) { return store.setInt(std::move(key), value); }),
      _bools([&store](const QString& key) { return store.getBool(key); },
             [&store](QString key, bool value) { return store.setBool(std::move(key), value); }),
      _strings([&store](const QString& key) { return store.getString(key); },
               [&store](QString key, QString value) { return store.setString(std::move(key), std::move(value)); })
{
}

QString KxStorageRepository::initAndGetString(const QString& key, const QString& defaultValue)
{
    return _strings.initAndGet(key, defaultValue);
}

bool KxStorageRepository::initAndGetBool(const QString& key, bool defaultValue)
{
    return _bools.initAndGet(key, defaultValue);
}

qint64 KxStorageRepository::initAndGetInt(const QString& key, qint64 defaultValue)
{
    return _ints.initAndGet(key, defaultValue);
}

QCoro::Task<bool> KxStorageRepository::setString(QString key, QString value)
{
    return _strings.set(std::move(key), std::move(value));
}

QCoro::Task<bool> KxStorageRepository::setBool(QString key, bool value)
{
    return _bools.set(std::move(key), value);
}

QCoro::Task<bool> KxStorageRepository::setInt(QString key, qint64 value)
{
    return _ints.set(std::move(key), value);
}

QCoro::Task<bool> KxStorageRepository::setIntAndWait(QString key, qint64 value)
{
    // The cache is updated and the write begun by this call, before the coroutine first suspends;
    // the caller sees the new value even while still waiting.
    QCoro::Task<bool> storing = _ints.set(std::move(key), value);
    co_return co_await storing;
}
