#pragma once
// A CashGuard service over real parts: a preferences file and a device list in a temporary folder,
// an in-memory secret store and the real identifier generator.

#include "StandinProcess.h"
#include "support/MemorySecureStore.h"
#include "support/QtTestPrinters.h"

#include "kx_storage_repository/KxStorageRepository.h"
#include "kx_storage_repository/PreferencesKeyValueStore.h"
#include "kx_uuid/KxUuid.h"
#include "services/cashguard/CashGuardService.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

struct ServiceFixture
{
    QTemporaryDir dir;
    std::unique_ptr<PreferencesKeyValueStore> preferences;
    std::unique_ptr<KxStorageRepository> storage;
    MemorySecureStore secrets;
    std::unique_ptr<KxUuid> uuid;
    std::unique_ptr<CashGuardService> service;

    ServiceFixture() { openStore(); }

    QString preferencesPath() const { return dir.filePath(QStringLiteral("preferences.json")); }
    QString devicesFolder() const { return dir.filePath(QStringLiteral("Documents")); }
    QString devicesPath() const { return QDir(devicesFolder()).filePath(CashGuardService::devicesFileName); }

    void openStore()
    {
        QDir().mkpath(devicesFolder());
        preferences = std::make_unique<PreferencesKeyValueStore>(preferencesPath());
        storage = std::make_unique<KxStorageRepository>(*preferences);
        uuid = std::make_unique<KxUuid>(*storage);
    }

    // Builds the service and waits until its device list has been read; false when it was not.
    bool start()
    {
        service = std::make_unique<CashGuardService>(*storage, secrets, *uuid, devicesFolder());
        QSignalSpy loaded(service.get(), &CashGuardService::devicesLoaded);
        return service->devicesAreLoaded() || loaded.wait(5000);
    }

    // Points the service at a running stand-in with its default credentials.
    void useStandin(const StandinProcess& standin, const std::string& username = "user")
    {
        service->persistConfig(CashGuardConfig("127.0.0.1", standin.port(), "/CashGuardWebAPI", username));
    }

    CashGuardDevice addDevice(const std::string& name, const std::string& cId)
    {
        CashGuardDevice device = service->createNewDevice(name);
        device.cId = cId;
        service->saveDevice(device);
        return device;
    }

    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};
