/*
 * Binds the window's service references to the objects held by the registry, and reads the
 * language from the storage bound here.
 */
#include "gui/app/Services.h"

#include "Globals.h"

Services Services::fromGlobals(const Globals& globals)
{
    // Positional: the order must follow the members' declaration, and the referenced services must
    // outlive this struct.
    return Services{globals.storage(),
                    globals.contextService(),
                    globals.autostartService(),
                    globals.easyzvt(),
                    globals.httpService(),
                    globals.ecTerminalService(),
                    globals.transactionService(),
                    globals.customerDisplayService(),
                    globals.cashGuardService(),
                    globals.pluginHost()};
}

AppLanguage Services::language() const
{
    return Globals::languageIn(storage);
}
