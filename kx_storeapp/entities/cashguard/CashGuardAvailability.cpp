/*
 * Maps availability values to and from their names by searching one table in both directions, so a
 * name written here reads back as the same value. The array length is fixed at 5, so a further
 * enumerator needs a new row and a larger count.
 */
#include "entities/cashguard/CashGuardAvailability.h"

#include <array>

namespace {
constexpr std::array<std::pair<CashGuardAvailability, std::string_view>, 5> names{{
    {CashGuardAvailability::available, "available"},
    {CashGuardAvailability::unavailable, "unavailable"},
    {CashGuardAvailability::serverOffline, "serverOffline"},
    {CashGuardAvailability::unknown, "unknown"},
    {CashGuardAvailability::unauthorized, "unauthorized"},
}};
} // namespace

std::string_view name(CashGuardAvailability value)
{
    for (const auto& [candidate, text] : names) {
        if (candidate == value)
            return text;
    }
    // Reached for a value without a row, such as an integer cast to the enum.
    return "unknown";
}

CashGuardAvailability cashGuardAvailabilityFromString(std::string_view text)
{
    for (const auto& [value, candidate] : names) {
        if (candidate == text)
            return value;
    }
    return CashGuardAvailability::unknown;
}

std::string toString(CashGuardAvailability value)
{
    return "CashGuardAvailability." + std::string(name(value));
}
