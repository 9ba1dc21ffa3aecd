/*
 * Translates the request result between enum value, name and wire code through one table. Each
 * search returns the first matching row, and a value, name or code without a row ends as unknown.
 */
#include "entities/cashguard/CashGuardDeviceWebStatus.h"

#include <array>

namespace {
struct Entry
{
    CashGuardDeviceWebStatus value;
    std::string_view name;
    std::int64_t code;
};

// A new result needs its own row and a larger array length, and must go before unknown, which
// entryOf() expects at the end.
constexpr std::array<Entry, 6> entries{{
    {CashGuardDeviceWebStatus::ok, "ok", 0},
    {CashGuardDeviceWebStatus::wrongId, "wrongId", 1},
    {CashGuardDeviceWebStatus::inProgress, "inProgress", 2},
    {CashGuardDeviceWebStatus::wrongAmount, "wrongAmount", 3},
    {CashGuardDeviceWebStatus::notSupported, "notSupported", 4},
    {CashGuardDeviceWebStatus::unknown, "unknown", -1},
}};

const Entry& entryOf(CashGuardDeviceWebStatus value)
{
    for (const Entry& entry : entries) {
        if (entry.value == value)
            return entry;
    }
    return entries.back();
}
} // namespace

std::string_view name(CashGuardDeviceWebStatus value)
{
    return entryOf(value).name;
}

CashGuardDeviceWebStatus cashGuardDeviceWebStatusFromString(std::string_view text)
{
    for (const Entry& entry : entries) {
        if (entry.name == text)
            return entry.value;
    }
    return CashGuardDeviceWebStatus::unknown;
}

std::string toString(CashGuardDeviceWebStatus value)
{
    return "CashGuardDeviceWebStatus." + std::string(name(value));
}

std::int64_t code(CashGuardDeviceWebStatus value)
{
    return entryOf(value).code;
}

CashGuardDeviceWebStatus cashGuardDeviceWebStatusFromCode(std::int64_t code)
{
    for (const Entry& entry : entries) {
        if (entry.code == code)
            return entry.value;
    }
    // Code 3 gives wrongAmount; code 7 has no row, so it gives unknown and would encode as -1.
    return CashGuardDeviceWebStatus::unknown;
}
