/*
 * Prints the edit; an empty new password still shows as "(hidden)", not "(unchanged)".
 */
#include "entities/cashguard/CashGuardConfigWithPassword.h"

std::string CashGuardConfigWithPassword::toString() const
{
    return "CashGuardConfigWithPassword{config: " + config.toString() +
           ", password: " + (password ? "(hidden)" : "(unchanged)") + "}";
}
