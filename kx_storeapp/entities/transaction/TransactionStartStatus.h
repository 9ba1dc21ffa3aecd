#pragma once

#include <string>
#include <string_view>

// Only ever written: start responses are never read back.
enum class TransactionStartStatus
{
    success,
    error
};

std::string_view name(TransactionStartStatus status);
// "TransactionStartStatus.<name>", as used in messages.
std::string toString(TransactionStartStatus status);
