#pragma once

#include <memory>

class AutostartService;
class KeyValueStore;
class KxStorageRepository;
class KxUuid;
class SecureStore;

// The process-wide registry of the long-lived services, built once in a fixed order by initialize()
// and never replaced. Code that runs before initialize() has returned must not use it.
class Globals
{
public:
    // Builds the registry over the preference store; a second call changes nothing.
    static Globals& initialize(KeyValueStore& store);
    // Nothing before initialize().
    static Globals* instance();

    KxStorageRepository& storage() const { return *m_storage; }
    AutostartService& autostartService() const { return *m_autostartService; }
    KxUuid& uuid() const { return *m_uuid; }
    SecureStore& secureStore() const { return *m_secureStore; }

    ~Globals();

private:
    Globals();

    // In the registry's member order; the services still to come take their places between these.
    std::unique_ptr<KxStorageRepository> m_storage;
    std::unique_ptr<AutostartService> m_autostartService;
    std::unique_ptr<KxUuid> m_uuid;
    std::unique_ptr<SecureStore> m_secureStore;
};
