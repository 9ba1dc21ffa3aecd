/*
 * Converts a status to its name and back, using the enumerator's integer value as both rank and
 * table index. The name table must therefore follow the order of the enum exactly.
 */
#include "entities/cashguard/CashGuardDeviceStatus.h"

#include <array>

namespace {
// Indexed by rank.
constexpr std::array<std::string_view, 8> names{
    "unknown",     "serverOffline",  "deviceFail",     "deviceLoggedOut",
    "deviceReady", "paymentOngoing", "paymentSuccess", "paymentFail",
};
} // namespace

std::string_view name(CashGuardDeviceStatus value)
{
    const int index = rank(value);
    // The range test catches integers cast to the enum: 9 gives "unknown" instead of a read past
    // the eight names.
    return index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(index)] : names[0];
}

CashGuardDeviceStatus cashGuardDeviceStatusFromString(std::string_view text)
{
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (names[index] == text)
            return static_cast<CashGuardDeviceStatus>(index);
    }
    return CashGuardDeviceStatus::unknown;
}

std::string toString(CashGuardDeviceStatus value)
{
    return "CashGuardDeviceStatus." + std::string(name(value));
}

int rank(CashGuardDeviceStatus value)
{
    return static_cast<int>(value);
}
