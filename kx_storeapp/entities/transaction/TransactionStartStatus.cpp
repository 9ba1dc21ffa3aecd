#include "entities/transaction/TransactionStartStatus.h"

std::string_view name(TransactionStartStatus status)
{
    return status == TransactionStartStatus::success ? "success" : "error";
}

std::string toString(TransactionStartStatus status)
{
    return "TransactionStartStatus." + std::string(name(status));
}
