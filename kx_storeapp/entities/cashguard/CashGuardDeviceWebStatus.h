#pragma once
// The server's own result code for a request, sent as the integer "webStatus".

#include <cstdint>
#include <string>
#include <string_view>

enum class CashGuardDeviceWebStatus
{
    ok,
    wrongId,
    inProgress,
    wrongAmount,
    notSupported,
    unknown,
};

std::string_view name(CashGuardDeviceWebStatus value);
// By value name; any other text gives unknown. The server sends codes, see the functions below.
CashGuardDeviceWebStatus cashGuardDeviceWebStatusFromString(std::string_view text);
std::string toString(CashGuardDeviceWebStatus value);

// Wire codes: ok 0 … notSupported 4, unknown -1. Every unlisted integer decodes to unknown.
std::int64_t code(CashGuardDeviceWebStatus value);
CashGuardDeviceWebStatus cashGuardDeviceWebStatusFromCode(std::int64_t code);
