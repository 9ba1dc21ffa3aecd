/*
 * Builds the texts for a save by looking each transaction up by its address, and encodes only
 * those objects that the previous call did not have.
 */
#include "services/transaction/TransactionTextCache.h"

ElementStorageManagerBase::ElementTexts TransactionTextCache::textsOf(const std::vector<SharedTransaction>& list)
{
    const std::lock_guard lock(_mutex);
    std::unordered_map<const Transaction*, Entry> kept;
    kept.reserve(list.size());
    ElementStorageManagerBase::ElementTexts texts;
    texts.reserve(list.size());
    for (const SharedTransaction& transaction : list) {
        const auto known = _entries.find(transaction.get());
        std::shared_ptr<const std::string> text =
            known != _entries.end()
                ? known->second.text
                : std::make_shared<const std::string>(ElementStorageManagerBase::elementText(transaction->toJson()));
        // The entry copies the text pointer before the next line moves it away.
        kept.try_emplace(transaction.get(), Entry{transaction, text});
        texts.push_back(std::move(text));
    }
    _entries.swap(kept);
    return texts;
}
