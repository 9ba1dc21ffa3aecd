#include "platform/KeychainSecureStore.h"

#include <QCoroSignal>
#include <QLoggingCategory>

#include <qt6keychain/keychain.h>

namespace {
Q_LOGGING_CATEGORY(lcSecrets, "SecureStore")

// Errors that mean no usable secret service, as opposed to an answer about the entry itself.
bool serviceUnavailable(QKeychain::Error error)
{
    return error == QKeychain::NoBackendAvailable || error == QKeychain::OtherError ||
           error == QKeychain::AccessDenied || error == QKeychain::AccessDeniedByUser ||
           error == QKeychain::NotImplemented;
}
} // namespace

KeychainSecureStore::KeychainSecureStore(QString service) : m_service(std::move(service)) {}

void KeychainSecureStore::fallBackToMemory(const QString& reason)
{
    if (m_useMemory)
        return;
    m_useMemory = true;
    qCWarning(lcSecrets).noquote() << "no secret service available (" + reason +
                                          "); secrets are kept in memory for this session only";
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    if (!m_useMemory) {
        QKeychain::ReadPasswordJob job(m_service);
        job.setAutoDelete(false);
        job.setKey(key);
        auto finished = qCoro(&job, &QKeychain::Job::finished);
        job.start();
        co_await finished;
        if (job.error() == QKeychain::NoError)
            co_return job.textData();
        if (job.error() == QKeychain::EntryNotFound)
            co_return m_memory.contains(key) ? std::optional<QString>(m_memory.value(key)) : std::nullopt;
        if (!serviceUnavailable(job.error())) {
            qCWarning(lcSecrets).noquote() << "read(): " + job.errorString();
            co_return std::nullopt;
        }
        fallBackToMemory(job.errorString());
    }
    co_return m_memory.contains(key) ? std::optional<QString>(m_memory.value(key)) : std::nullopt;
}

QCoro::Task<SecureStore::WriteResult> KeychainSecureStore::write(QString key, QString value)
{
    if (!m_useMemory) {
        QKeychain::WritePasswordJob job(m_service);
        job.setAutoDelete(false);
        job.setKey(key);
        job.setTextData(value);
        auto finished = qCoro(&job, &QKeychain::Job::finished);
        job.start();
        co_await finished;
        if (job.error() == QKeychain::NoError) {
            m_memory.remove(key);
            co_return WriteResult::stored;
        }
        if (!serviceUnavailable(job.error())) {
            qCWarning(lcSecrets).noquote() << "write(): " + job.errorString();
            co_return WriteResult::failed;
        }
        fallBackToMemory(job.errorString());
    }
    m_memory.insert(key, value);
    co_return WriteResult::inMemoryOnly;
}

QCoro::Task<bool> KeychainSecureStore::remove(QString key)
{
    m_memory.remove(key);
    if (m_useMemory)
        co_return true;
    QKeychain::DeletePasswordJob job(m_service);
    job.setAutoDelete(false);
    job.setKey(key);
    auto finished = qCoro(&job, &QKeychain::Job::finished);
    job.start();
    co_await finished;
    if (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound)
        co_return true;
    if (serviceUnavailable(job.error())) {
        fallBackToMemory(job.errorString());
        co_return true;
    }
    qCWarning(lcSecrets).noquote() << "remove(): " + job.errorString();
    co_return false;
}
