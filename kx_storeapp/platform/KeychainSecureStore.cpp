/*
 * Reads, writes and removes secrets as coroutines, each running one keychain job and then sorting
 * its result into success, an answer about the entry, or a service that cannot be used. The last
 * case switches the object to its in-memory table for the rest of its life, and later calls no
 * longer try the service. An error about a single entry is logged and reported without that
 * switch.
 */
#include "platform/KeychainSecureStore.h"

#include <QCoroSignal>
#include <QLoggingCategory>

#include <qt6keychain/keychain.h>

using namespace Qt::Literals::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcSecrets, "SecureStore")

// Errors that mean no usable secret service, as opposed to an answer about the entry itself.
bool serviceUnavailable(QKeychain::Error error)
{
    // EntryNotFound is left out because it is a proper answer from a working service. A refused
    // access counts as unavailable, so it moves the whole store to memory.
    return error == QKeychain::NoBackendAvailable || error == QKeychain::OtherError ||
           error == QKeychain::AccessDenied || error == QKeychain::AccessDeniedByUser ||
           error == QKeychain::NotImplemented;
}
} // namespace

KeychainSecureStore::KeychainSecureStore(QString service) : _service(std::move(service)) {}

QString KeychainSecureStore::_entryName(const QString& key) const
{
#ifdef Q_OS_WIN
    return _service + u'/' + key;
#else
    // The Secret Service keeps the service name beside the key.
    return key;
#endif
}

void KeychainSecureStore::_fallBackToMemory(const QString& reason)
{
    // Several calls can be waiting on the service at once and fail one after the other; only the
    // first one logs.
    if (_useMemory)
        return;
    _useMemory = true;
    qCWarning(lcSecrets).noquote() << u"no secret service available ("_s + reason +
                                          u"); secrets are kept in memory for this session only"_s;
}

// The key is taken by value, so the coroutine has its own copy while it is suspended and the
// caller's string may already be gone.
QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    if (!_useMemory) {
        QKeychain::ReadPasswordJob job(_service);
        // The job is a local of the coroutine and ends with it, so it must not delete itself.
        job.setAutoDelete(false);
        job.setKey(_entryName(key));
        // The wait is set up before start(), so that a job finishing at once is not missed.
        auto finished = qCoro(&job, &QKeychain::Job::finished);
        job.start();
        co_await finished;
        if (job.error() == QKeychain::NoError)
            co_return job.textData();
        // Memory can hold the key even here: another call may have fallen back to it while this
        // one was waiting.
        if (job.error() == QKeychain::EntryNotFound)
            co_return _memory.contains(key) ? std::optional<QString>(_memory.value(key)) : std::nullopt;
        if (!serviceUnavailable(job.error())) {
            qCWarning(lcSecrets).noquote() << u"read(): "_s + job.errorString();
            co_return std::nullopt;
        }
        _fallBackToMemory(job.errorString());
    }
    co_return _memory.contains(key) ? std::optional<QString>(_memory.value(key)) : std::nullopt;
}

QCoro::Task<SecureStore::WriteResult> KeychainSecureStore::write(QString key, QString value)
{
    if (!_useMemory) {
        QKeychain::WritePasswordJob job(_service);
        job.setAutoDelete(false);
        job.setKey(_entryName(key));
        job.setTextData(value);
        auto finished = qCoro(&job, &QKeychain::Job::finished);
        job.start();
        co_await finished;
        if (job.error() == QKeychain::NoError) {
            _memory.remove(key);
            co_return WriteResult::stored;
        }
        // The service works but rejected this entry. The value is not put in memory, so after
        // failed the caller alone still has it.
        if (!serviceUnavailable(job.error())) {
            qCWarning(lcSecrets).noquote() << u"write(): "_s + job.errorString();
            co_return WriteResult::failed;
        }
        _fallBackToMemory(job.errorString());
    }
    _memory.insert(key, value);
    co_return WriteResult::inMemoryOnly;
}

QCoro::Task<bool> KeychainSecureStore::remove(QString key)
{
    // Done before anything else, so the copy in memory is gone whatever the service answers.
    _memory.remove(key);
    if (_useMemory)
        co_return true;
    QKeychain::DeletePasswordJob job(_service);
    job.setAutoDelete(false);
    job.setKey(_entryName(key));
    auto finished = qCoro(&job, &QKeychain::Job::finished);
    job.start();
    co_await finished;
    if (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound)
        co_return true;
    if (serviceUnavailable(job.error())) {
        // Later reads go to memory, where the key was already removed above.
        _fallBackToMemory(job.errorString());
        co_return true;
    }
    qCWarning(lcSecrets).noquote() << u"remove(): "_s + job.errorString();
    co_return false;
}
