#pragma once

#include "platform/SecureStore.h"

#include <QHash>
#include <QSet>

// The secret store over QtKeychain (Credential Manager on Windows, Secret Service elsewhere) under the
// service name "kx_storeapp". Where no secret service can be reached, secrets are kept in memory for the
// session only and one warning is logged: they are never written anywhere in the clear.
// The Credential Manager knows no services: QtKeychain names a Windows entry by its key alone, so there
// the entry is "<service>/<key>" ("kx_storeapp/T1"), which no other program's "T1" can overwrite.
class KeychainSecureStore : public SecureStore
{
public:
    explicit KeychainSecureStore(QString service = QStringLiteral("kx_storeapp"));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<WriteResult> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

    // True once the secret service has failed and memory stands in for it.
    bool isUsingMemory() const { return _useMemory; }

private:
    // The name of the key's entry in the secret service.
    QString _entryName(const QString& key) const;
    void _fallBackToMemory(const QString& reason);

    QString _service;
    bool _useMemory = false;
    QHash<QString, QString> _memory;
};
