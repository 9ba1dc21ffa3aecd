#pragma once
// The window's services, real, in a temporary home: preferences, list files, easyZVT's registry file (the
// key exists, no program is installed, so jobs are simulated), CashGuard, the HTTP service on a free port,
// the customer display link on a free port and an in-memory secret store. Pages under test are built over
// services(). The environment points the settings, data and autostart folders into the home.

#include "gui/app/Services.h"
#include "support/MemorySecureStore.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <utility>

class AutostartService;
class CashGuardService;
class ContextService;
class CustomerDisplayService;
class EcTerminalService;
class HttpService;
class KxEasyzvt;
class KxStorageRepository;
class KxUuid;
class PreferencesKeyValueStore;
class TransactionService;
namespace kx::plugin {
class KxPluginHost;
}

class ServicesFixture
{
    // First, so that it goes last: the services' writes still running at the end need their folder.
    QTemporaryDir _home;

public:
    struct Options
    {
        // Further members of preferences.json, e.g. R"("lang_code": "en", "lang_country": "GB")".
        QByteArray preferences{};
        // A POS interface that is down, as after a taken port.
        bool startHttp = true;
        // Files of the documents folder, there before the services read it: name and content.
        QList<std::pair<QString, QByteArray>> documents{};
        // How long each read of the secret store takes, from the first: a terminal list stays unread
        // while its passwords are read.
        std::chrono::milliseconds secretReadDelay{0};
        // What the secret store answers a write; with anything but "stored" it keeps nothing.
        SecureStore::WriteResult secretWrites = SecureStore::WriteResult::stored;
        // easyZVT's activity watch; short, so that simulated card jobs end within a few polls.
        std::chrono::milliseconds easyZvtPoll{20};
    };

    ServicesFixture() : ServicesFixture(Options{}) {}
    explicit ServicesFixture(Options options);
    ~ServicesFixture();
    ServicesFixture(const ServicesFixture&) = delete;
    ServicesFixture& operator=(const ServicesFixture&) = delete;

    Services services();

    QString home() const { return _home.path(); }
    QString documents() const;
    static bool writeFile(const QString& path, const QByteArray& content);

    MemorySecureStore secrets;
    std::unique_ptr<PreferencesKeyValueStore> preferences;
    std::unique_ptr<KxStorageRepository> storage;
    std::unique_ptr<ContextService> context;
    std::unique_ptr<AutostartService> autostart;
    std::unique_ptr<KxEasyzvt> easyzvt;
    std::unique_ptr<HttpService> http;
    std::unique_ptr<KxUuid> uuid;
    std::unique_ptr<EcTerminalService> terminals;
    std::unique_ptr<CashGuardService> cashGuard;
    std::unique_ptr<TransactionService> transactions;
    std::unique_ptr<CustomerDisplayService> customerDisplay;
    std::unique_ptr<kx::plugin::KxPluginHost> pluginHost;
};
