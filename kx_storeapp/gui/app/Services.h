#pragma once

#include "kxstore_common/config/AppLanguage.h"

class AutostartService;
class CashGuardService;
class ContextService;
class CustomerDisplayService;
class EcTerminalService;
class Globals;
class HttpService;
class KxEasyzvt;
class KxStorageRepository;
class TransactionService;
namespace kx::plugin {
class KxPluginHost;
}

// The services the window reads and drives, handed to every page when it is built. Pages use these and
// never the process-wide registry, so a test builds them over services of its own.
struct Services
{
    KxStorageRepository& storage;
    ContextService& context;
    AutostartService& autostart;
    KxEasyzvt& easyzvt;
    HttpService& http;
    EcTerminalService& terminals;
    TransactionService& transactions;
    CustomerDisplayService& customerDisplay;
    CashGuardService& cashGuard;
    kx::plugin::KxPluginHost& pluginHost;

    static Services fromGlobals(const Globals& globals);

    // The settings "lang_code" and "lang_country" as a language; an unknown pair is Deutsch.
    AppLanguage language() const;
};
