#include "entities/transaction/TransactionStatus.h"

std::string_view name(TransactionStatus status)
{
    switch (status) {
    case TransactionStatus::pending:
        return "pending";
    case TransactionStatus::success:
        return "success";
    case TransactionStatus::cancel:
        return "cancel";
    case TransactionStatus::error:
        break;
    }
    return "error";
}

TransactionStatus transactionStatusFromString(std::string_view text)
{
    // Comparing with name() keeps both directions in agreement. A new status must be added to this
    // list, or its own word would read back as error.
    for (TransactionStatus status :
         {TransactionStatus::pending, TransactionStatus::success, TransactionStatus::cancel}) {
        if (text == name(status))
            return status;
    }
    return TransactionStatus::error;
}

std::string toString(TransactionStatus status)
{
    return "TransactionStatus." + std::string(name(status));
}
