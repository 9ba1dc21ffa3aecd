#pragma once

#include <string>
#include <string_view>

enum class TransactionType
{
    payment,
    refund,
    reprint,
    unknown
};

std::string_view name(TransactionType type);
// Anything but the three known names, the empty text included, is `unknown`.
TransactionType transactionTypeFromString(std::string_view text);
// "TransactionType.<name>", as used in messages.
std::string toString(TransactionType type);
