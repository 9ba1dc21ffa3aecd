#pragma once
// The status the rest of the system acts on. The order is a rank: a later value outranks an earlier one.

#include <string>
#include <string_view>

enum class CashGuardDeviceStatus
{
    unknown,
    serverOffline,
    deviceFail,
    deviceLoggedOut,
    deviceReady,
    paymentOngoing,
    paymentSuccess,
    paymentFail,
};

std::string_view name(CashGuardDeviceStatus value);
// By value name; any other text gives unknown.
CashGuardDeviceStatus cashGuardDeviceStatusFromString(std::string_view text);
std::string toString(CashGuardDeviceStatus value);
// 0 for unknown up to 7 for paymentFail.
int rank(CashGuardDeviceStatus value);
