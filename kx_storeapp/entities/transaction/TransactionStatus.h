#pragma once

#include <string>
#include <string_view>

enum class TransactionStatus
{
    pending,
    success,
    cancel,
    error
};

std::string_view name(TransactionStatus status);
// Anything but "pending", "success" and "cancel" is `error`.
TransactionStatus transactionStatusFromString(std::string_view text);
// "TransactionStatus.<name>", as used in messages.
std::string toString(TransactionStatus status);
