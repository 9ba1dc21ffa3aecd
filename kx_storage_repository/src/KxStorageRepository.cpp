#include "kx_storage_repository/KxStorageRepository.h"

KxStorageRepository::KxStorageRepository(KeyValueStore& store)
    : m_ints([&store](const QString& key) { return store.getInt(key); },
             [&store](const QString& key, const qint64& value) { return store.setInt(key, value); }),
      m_bools([&store](const QString& key) { return store.getBool(key); },
              [&store](const QString& key, const bool& value) { return store.setBool(key, value); }),
      m_strings([&store](const QString& key) { return store.getString(key); },
                [&store](const QString& key, const QString& value) { return store.setString(key, value); })
{
}

QString KxStorageRepository::initAndGetString(const QString& key, const QString& defaultValue)
{
    return m_strings.initAndGet(key, defaultValue);
}

bool KxStorageRepository::initAndGetBool(const QString& key, bool defaultValue)
{
    return m_bools.initAndGet(key, defaultValue);
}

qint64 KxStorageRepository::initAndGetInt(const QString& key, qint64 defaultValue)
{
    return m_ints.initAndGet(key, defaultValue);
}

QCoro::Task<bool> KxStorageRepository::setString(const QString& key, const QString& value)
{
    return m_strings.set(key, value);
}

QCoro::Task<bool> KxStorageRepository::setBool(const QString& key, bool value)
{
    return m_bools.set(key, value);
}

QCoro::Task<bool> KxStorageRepository::setInt(const QString& key, qint64 value)
{
    return m_ints.set(key, value);
}

QCoro::Task<bool> KxStorageRepository::setIntAndWait(const QString& key, qint64 value)
{
    co_return co_await m_ints.set(key, value);
}
