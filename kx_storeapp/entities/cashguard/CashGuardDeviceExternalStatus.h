#pragma once
// The state of the cash device itself, sent as the integer "externalStatus".

#include <cstdint>
#include <string>
#include <string_view>

enum class CashGuardDeviceExternalStatus
{
    deviceFail,
    deviceReady,
    paymentOngoing,
    paymentSuccess,
    paymentFail,
    deviceLoggedOut,
    unknown,
};

std::string_view name(CashGuardDeviceExternalStatus value);
// By value name; any other text gives unknown. The server sends codes, see the functions below.
CashGuardDeviceExternalStatus cashGuardDeviceExternalStatusFromString(std::string_view text);
std::string toString(CashGuardDeviceExternalStatus value);
// The name with its first letter upper-cased, as shown to the user: "PaymentOngoing".
std::string displayName(CashGuardDeviceExternalStatus value);

// Wire codes: deviceFail 0 … deviceLoggedOut 5, unknown -1. Every unlisted integer decodes to unknown.
std::int64_t code(CashGuardDeviceExternalStatus value);
CashGuardDeviceExternalStatus cashGuardDeviceExternalStatusFromCode(std::int64_t code);
