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
// and never replaced. Code that runs before initialize() has returned must not use it.
class Globals
{
public:
    // Builds the registry over the preference store, reads easyZVT's parameters and starts the two
    // local servers; a second call changes nothing.
    static Globals& initialize(KeyValueStore& store);
    // Nothing before initialize().
    static Globals* instance();

    ContextService& contextService() const { return *m_contextService; }
    KxStorageRepository& storage() const { return *m_storage; }
    AutostartService& autostartService() const { return *m_autostartService; }
    KxEasyzvt& easyzvt() const { return *m_easyzvt; }
    HttpService& httpService() const { return *m_httpService; }
    EcTerminalService& ecTerminalService() const { return *m_ecTerminalService; }
    KxUuid& uuid() const { return *m_uuid; }
    TransactionService& transactionService() const { return *m_transactionService; }
    CustomerDisplayService& customerDisplayService() const { return *m_customerDisplayService; }
    CashGuardService& cashGuardService() const { return *m_cashGuardService; }

    SecureStore& secureStore() const { return *m_secureStore; }
    kx::plugin::KxPluginHost& pluginHost() const { return *m_pluginHost; }

    // The user-interface language from the settings "lang_code" and "lang_country" (default de, DE).
    AppLanguage language() const;

    ~Globals();

private:
    Globals();

    // The registry's members, in its order.
    std::unique_ptr<ContextService> m_contextService;
    std::unique_ptr<KxStorageRepository> m_storage;
    std::unique_ptr<AutostartService> m_autostartService;
    std::unique_ptr<KxEasyzvt> m_easyzvt;
    std::unique_ptr<HttpService> m_httpService;
    std::unique_ptr<EcTerminalService> m_ecTerminalService;
    std::unique_ptr<KxUuid> m_uuid;
    std::unique_ptr<TransactionService> m_transactionService;
    std::unique_ptr<CustomerDisplayService> m_customerDisplayService;
    std::unique_ptr<CashGuardService> m_cashGuardService;

    // Platform facilities the services are built over.
    std::unique_ptr<SecureStore> m_secureStore;
    std::unique_ptr<kx::plugin::KxPluginHost> m_pluginHost;
};
