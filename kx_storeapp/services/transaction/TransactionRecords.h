#pragma once

#include "entities/transaction/Transaction.h"
#include "entities/transaction/TransactionStatusRequest.h"
#include "entities/transaction/TransactionStatusResponse.h"
#include "managers/ElementStorageManager.h"
#include "services/transaction/TransactionTextCache.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Every transaction with its final result, as "transactions.json" stores it: by id, in the queue's order
// (newest first), by the POS's request id, and the unfinished ones. Counts its changes so that a result
// can be held back until the save that carries it is on disk. Knows nothing of devices or the queue.
class TransactionRecords : public QObject
{
    Q_OBJECT
public:
    // Transactions are never changed in place: a change replaces the whole object, so a list handed out
    // (to the window, or to the writer of the list file on its thread) stays as it was.
    using SharedTransaction = std::shared_ptr<const Transaction>;
    using TransactionList = std::vector<SharedTransaction>;
    using OrderKey = Transaction::OrderKey;

    struct Timings
    {
        std::chrono::milliseconds saveRetry{1000};
        // A save that meets the list file's running write.
        std::chrono::milliseconds writeMutexRetry{200};
    };

    TransactionRecords(QString documentsFolder, Timings timings, QObject* parent = nullptr);

    // Reads the list file; firstLoadFinished follows.
    void load();
    bool isLoaded() const { return _loaded; }

    // A new transaction, or a new version of a listed one (same id). Counts as a change that must reach
    // the disk before the transaction's result is answered.
    void add(Transaction transaction);
    // The transaction's final result; transactionChanged follows. Only a new outcome has to wait for the
    // disk; the POS's id written into a stored one (newOutcome false) does not.
    void setFinalResult(const std::string& transactionId, TransactionStatusResponse result, bool newOutcome = true);

    // The newest unfinished transaction, or null (the queue runs one at a time).
    const Transaction* pending() const;
    // The newest transaction of the request id that has a final result, or null.
    const Transaction* newestFinished(const std::string& requestId) const;
    // The same among the transactions that match.
    const Transaction* newestFinished(const std::string& requestId,
                                      const std::function<bool(const Transaction&)>& matches) const;
    // Every transaction of the request id, newest first.
    std::vector<const Transaction*> withRequestId(const std::string& requestId) const;
    // The one transaction, or null.
    SharedTransaction transaction(const std::string& transactionId) const;
    // The transactions that match, in the queue's order.
    TransactionList where(const std::function<bool(const Transaction&)>& matches) const;
    bool anyUnfinished(const std::function<bool(const Transaction&)>& matches) const;
    // Grows whenever a transaction joins the list or the list is read anew.
    std::uint64_t listRevision() const { return _listRevision; }

    // The latest change of the transaction is on disk.
    bool isStored(const std::string& transactionId) const;
    // Saves now; a failed write is retried until every change up to now is on disk.
    void save();
    // Saves, and waits until every change up to now is on disk (or the records are gone).
    QCoro::Task<> storeDurably();
    // The same for at most `limit`: true when every change up to now is on disk.
    QCoro::Task<bool> storeDurably(std::chrono::milliseconds limit);
    // The transaction's result is answered although it may not be on disk: it says itself that it could
    // not be stored.
    void answerWithoutDisk(const std::string& transactionId) { _unstoredChanges.erase(transactionId); }
    // The last save of the list file failed.
    bool storageFailing() const { return _storageFailing; }

    // The JSON text of a finished transaction's stored answer, made once while it stays unchanged.
    const std::string& finalAnswerText(const Transaction& finished);

    ElementStorageManagerBase& storage() { return _storageManager; }
    const ElementStorageManagerBase& storage() const { return _storageManager; }

    // The status request a result is made for before the POS has asked: its id is "".
    static TransactionStatusRequest internalStatusRequest(const Transaction& transaction);

signals:
    // The first load has handed over every stored transaction; isLoaded() holds already.
    void firstLoadFinished();
    // A later load (after an archive) has handed over its transactions and kept the newer ones of memory.
    void reloadFinished();
    // One listed transaction got its result (or the POS's id in it).
    void transactionChanged(const std::string& transactionId);
    void storageFailingChanged();

private:
    void _replace(Transaction transaction);
    void _onSaveFinished(bool written);
    void _storageDidLoad();

    Timings _timings;
    std::unordered_map<std::string, SharedTransaction> _transactionsById;
    // The list in its order, newest first, sharing the objects of _transactionsById.
    std::map<OrderKey, SharedTransaction> _transactions;
    // Lookups a status query needs without walking the whole list.
    std::unordered_map<std::string, std::set<OrderKey>> _keysByRequestId;
    std::set<OrderKey> _unfinished;
    // Changes are counted so that a save can tell which of them it carried to disk. A result is
    // answered only once the change that set it is stored: a crash must never lose a result the POS
    // has already seen.
    std::uint64_t _listRevision = 0;
    std::uint64_t _changeCount = 0;
    std::uint64_t _suppliedChangeCount = 0;
    std::uint64_t _storedChangeCount = 0;
    std::unordered_map<std::string, std::uint64_t> _unstoredChanges; // transactionId -> change count
    bool _retryScheduled = false;
    bool _storageFailing = false;
    bool _loaded = false;
    // A finished payment's stored result is asked for many times a second while the POS polls, and its
    // answer is the same text every time. Dropped whenever the transaction changes; bounded.
    std::unordered_map<std::string, std::string> _finalAnswerTexts; // transactionId -> JSON text
    // What memory held when a reload after an archive began: the reload must not lose newer state.
    std::unordered_map<std::string, SharedTransaction> _beforeReload;
    // The transactions the last save of a long list handed to an archive: the reload after it leaves them out.
    std::unordered_set<std::string> _archivedIds;
    // Shared with the writer's thread, which may still be saving when the records go.
    std::shared_ptr<TransactionTextCache> _savedTexts = std::make_shared<TransactionTextCache>();
    ElementStorageManagerBase _storageManager;
};
