#pragma once
// What the configuration dialog hands back: the edited configuration and, only if the user edited it,
// the new password (which may be empty).

#include "entities/cashguard/CashGuardConfig.h"

#include <optional>
#include <string>

struct CashGuardConfigWithPassword
{
    CashGuardConfig config;
    std::optional<std::string> password;

    bool operator==(const CashGuardConfigWithPassword& other) const = default;
    // Safe for log lines: tells only whether a password was edited, never the password.
    std::string toString() const;
};
