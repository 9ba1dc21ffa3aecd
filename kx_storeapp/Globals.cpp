#include "Globals.h"

#include "kx_storage_repository/KxStorageRepository.h"
#include "kx_uuid/KxUuid.h"
#include "platform/KeychainSecureStore.h"
#include "services/AutostartService.h"

namespace {
std::unique_ptr<Globals>& theInstance()
{
    static std::unique_ptr<Globals> instance;
    return instance;
}
} // namespace

Globals::Globals() = default;
Globals::~Globals() = default;

Globals* Globals::instance()
{
    return theInstance().get();
}

Globals& Globals::initialize(KeyValueStore& store)
{
    if (theInstance())
        return *theInstance();
    // Built completely before it is published, in one step of the event loop, so nothing can see
    // a half-built registry.
    std::unique_ptr<Globals> globals(new Globals);
    globals->m_storage = std::make_unique<KxStorageRepository>(store);
    globals->m_autostartService = std::make_unique<AutostartService>(*globals->m_storage);
    globals->m_uuid = std::make_unique<KxUuid>(*globals->m_storage);
    globals->m_secureStore = std::make_unique<KeychainSecureStore>();
    theInstance() = std::move(globals);
    return *theInstance();
}
