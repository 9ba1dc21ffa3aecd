#pragma once

#include <memory>

class AppLanguage;
class AutostartService;
class CashGuardService;
class ContextService;
class CustomerDisplayService;
class EcTerminalService;
class HttpService;
class KeyValueStore;
class KxEasyzvt;
class KxStorageRepository;
class KxUuid;
class SecureStore;
class TransactionService;
namespace kx::plugin {
class KxPluginHost;
}

// The process-wide registry of the long-lived services, built once in a fixed order by initialize()
// and never replaced. There is no global way to it: initialize() hands it to main(), which passes the
// services on, and the services reach each other through what they were built with.
class Globals
{
public:
    // Builds the registry over the preference store, reads easyZVT's parameters and starts the two
    // local servers; a second call changes nothing.
    static Globals& initialize(KeyValueStore& store);

    ContextService& contextService() const { return *_contextService; }
    KxStorageRepository& storage() const { return *_storage; }
    AutostartService& autostartService() const { return *_autostartService; }
    KxEasyzvt& easyzvt() const { return *_easyzvt; }
    HttpService& httpService() const { return *_httpService; }
    EcTerminalService& ecTerminalService() const { return *_ecTerminalService; }
    KxUuid& uuid() const { return *_uuid; }
    TransactionService& transactionService() const { return *_transactionService; }
    CustomerDisplayService& customerDisplayService() const { return *_customerDisplayService; }
    CashGuardService& cashGuardService() const { return *_cashGuardService; }

    SecureStore& secureStore() const { return *_secureStore; }
    kx::plugin::KxPluginHost& pluginHost() const { return *_pluginHost; }

    // The user-interface language from the settings "lang_code" and "lang_country" (default de, DE).
    AppLanguage language() const;
    // The same from any settings store.
    static AppLanguage languageIn(KxStorageRepository& storage);

    ~Globals();

private:
    Globals();

    // The registry's members, in its order.
    std::unique_ptr<ContextService> _contextService;
    std::unique_ptr<KxStorageRepository> _storage;
    std::unique_ptr<AutostartService> _autostartService;
    std::unique_ptr<KxEasyzvt> _easyzvt;
    std::unique_ptr<HttpService> _httpService;
    std::unique_ptr<EcTerminalService> _ecTerminalService;
    std::unique_ptr<KxUuid> _uuid;
    std::unique_ptr<TransactionService> _transactionService;
    std::unique_ptr<CustomerDisplayService> _customerDisplayService;
    std::unique_ptr<CashGuardService> _cashGuardService;

    // Platform facilities the services are built over.
    std::unique_ptr<SecureStore> _secureStore;
    std::unique_ptr<kx::plugin::KxPluginHost> _pluginHost;
};
