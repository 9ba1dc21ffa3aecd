/*
 * Translates display states to their names and back through one table, so both directions use the
 * same spelling. Neither search can fail: what is not in the table becomes unknown.
 */
#include "kxstore_common/customer_display_payloads/CustomerDisplayState.h"

#include <array>
#include <utility>

namespace {
// A new state needs a row here and a larger array size; without a row it is written as "unknown"
// and read back as that.
constexpr std::array<std::pair<CustomerDisplayState, std::string_view>, 5> names{{
    {CustomerDisplayState::displayStoreImages, "displayStoreImages"},
    {CustomerDisplayState::displayOrderInfo, "displayOrderInfo"},
    {CustomerDisplayState::displayPaymentInfo, "displayPaymentInfo"},
    {CustomerDisplayState::startPayment, "startPayment"},
    {CustomerDisplayState::unknown, "unknown"},
}};
} // namespace

std::string_view name(CustomerDisplayState state)
{
    for (const auto& [value, text] : names) {
        if (value == state)
            return text;
    }
    return "unknown";
}

CustomerDisplayState customerDisplayStateFromString(std::string_view text)
{
    // The comparison is exact, so "startpayment" does not match startPayment.
    for (const auto& [value, valueName] : names) {
        if (valueName == text)
            return value;
    }
    return CustomerDisplayState::unknown;
}

std::string toString(CustomerDisplayState state)
{
    return "CustomerDisplayState." + std::string(name(state));
}
