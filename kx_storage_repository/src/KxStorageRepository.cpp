#include "kx_storage_repository/KxStorageRepository.h"

KxStorageRepository::KxStorageRepository(KeyValueStore& store)
    : m_ints([&store](const QString& key) { return store.getInt(key); },
             [&store](QString key, qint64 value) { return store.setInt(std::move(key), value); }),
      m_bools([&store](const QString& key) { return store.getBool(key); },
              [&store](QString key, bool value) { return store.setBool(std::move(key), value); }),
      m_strings([&store](const QString& key) { return store.getString(key); },
                [&store](QString key, QString value) { return store.setString(std::move(key), std::move(value)); })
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

QCoro::Task<bool> KxStorageRepository::setString(QString key, QString value)
{
    return m_strings.set(std::move(key), std::move(value));
}

QCoro::Task<bool> KxStorageRepository::setBool(QString key, bool value)
{
    return m_bools.set(std::move(key), value);
}

QCoro::Task<bool> KxStorageRepository::setInt(QString key, qint64 value)
{
    return m_ints.set(std::move(key), value);
}

QCoro::Task<bool> KxStorageRepository::setIntAndWait(QString key, qint64 value)
{
    QCoro::Task<bool> storing = m_ints.set(std::move(key), value);
    co_return co_await storing;
}
