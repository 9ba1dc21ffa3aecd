#pragma once

#include "entities/transaction/Transaction.h"
#include "managers/ElementStorageManager.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

// The stored JSON text of each transaction, made once per version of it. A transaction is an immutable
// object that a change replaces, so a text stays right for as long as its object lives: a save encodes
// the few transactions that changed since the last one and reuses the texts of the other thousands.
// Used on the writer's thread; saves of one file never overlap, the lock only makes that cheap to rely on.
class TransactionTextCache
{
public:
    using SharedTransaction = std::shared_ptr<const Transaction>;

    // The texts of the list, in its order. Keeps the texts of this list only.
    ElementStorageManagerBase::ElementTexts textsOf(const std::vector<SharedTransaction>& list);

private:
    struct Entry
    {
        SharedTransaction transaction; // held, so that its address cannot be taken by a newer object
        std::shared_ptr<const std::string> text;
    };

    std::mutex _mutex;
    std::unordered_map<const Transaction*, Entry> _entries;
};
