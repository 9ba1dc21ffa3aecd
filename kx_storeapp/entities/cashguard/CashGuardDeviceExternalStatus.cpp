/*
 * Translates the device state between enum value, name and wire code through one table of rows.
 * Lookups by value go through entryOf(), while lookups by name or code search the rows themselves
 * and end at unknown when nothing matches.
 */
#include "entities/cashguard/CashGuardDeviceExternalStatus.h"

#include <array>

namespace {
struct Entry
{
    CashGuardDeviceExternalStatus value;
    std::string_view name;
    std::int64_t code;
};

// Names and codes must each be unique, since the searches stop at the first match. The unknown row
// must stay last, because entryOf() falls back to the last row.
constexpr std::array<Entry, 7> entries{{
    {CashGuardDeviceExternalStatus::deviceFail, "deviceFail", 0},
    {CashGuardDeviceExternalStatus::deviceReady, "deviceReady", 1},
    {CashGuardDeviceExternalStatus::paymentOngoing, "paymentOngoing", 2},
    {CashGuardDeviceExternalStatus::paymentSuccess, "paymentSuccess", 3},
    {CashGuardDeviceExternalStatus::paymentFail, "paymentFail", 4},
    {CashGuardDeviceExternalStatus::deviceLoggedOut, "deviceLoggedOut", 5},
    {CashGuardDeviceExternalStatus::unknown, "unknown", -1},
}};

const Entry& entryOf(CashGuardDeviceExternalStatus value)
{
    for (const Entry& entry : entries) {
        if (entry.value == value)
            return entry;
    }
    // An integer cast to the enum that fits no row is treated as unknown, so its code is -1.
    return entries.back();
}
} // namespace

std::string_view name(CashGuardDeviceExternalStatus value)
{
    return entryOf(value).name;
}

CashGuardDeviceExternalStatus cashGuardDeviceExternalStatusFromString(std::string_view text)
{
    for (const Entry& entry : entries) {
        if (entry.name == text)
            return entry.value;
    }
    return CashGuardDeviceExternalStatus::unknown;
}

std::string toString(CashGuardDeviceExternalStatus value)
{
    return "CashGuardDeviceExternalStatus." + std::string(name(value));
}

std::string displayName(CashGuardDeviceExternalStatus value)
{
    std::string text(name(value));
    // The names are plain ASCII, so upper-casing the first byte is enough.
    if (!text.empty() && text.front() >= 'a' && text.front() <= 'z')
        text.front() = static_cast<char>(text.front() - 'a' + 'A');
    return text;
}

std::int64_t code(CashGuardDeviceExternalStatus value)
{
    return entryOf(value).code;
}

CashGuardDeviceExternalStatus cashGuardDeviceExternalStatusFromCode(std::int64_t code)
{
    for (const Entry& entry : entries) {
        if (entry.code == code)
            return entry.value;
    }
    // The received number is not kept: 2 gives paymentOngoing and encodes as 2 again, but 9 gives
    // unknown and encodes as -1.
    return CashGuardDeviceExternalStatus::unknown;
}
