#include "entities/transaction/TransactionType.h"

std::string_view name(TransactionType type)
{
    switch (type) {
    case TransactionType::payment:
        return "payment";
    case TransactionType::refund:
        return "refund";
    case TransactionType::reprint:
        return "reprint";
    // Breaking out instead of returning lets a value outside the enumerators end as "unknown" too.
    case TransactionType::unknown:
        break;
    }
    return "unknown";
}

TransactionType transactionTypeFromString(std::string_view text)
{
    for (TransactionType type : {TransactionType::payment, TransactionType::refund, TransactionType::reprint}) {
        if (text == name(type))
            return type;
    }
    return TransactionType::unknown;
}

std::string toString(TransactionType type)
{
    return "TransactionType." + std::string(name(type));
}
