/*
 * Keeps four indexes over shared, immutable transaction objects and tracks which changes the list
 * file holds. Additions, results and loaded elements pass through _replace(), which keeps the
 * indexes in step. A save takes its snapshot in makeList, which notes the change count it carries;
 * _onSaveFinished() turns that into the stored count, which isStored() and both storeDurably()
 * read. A load runs cleared, then reader for the elements, then loaded, where a reload merges back
 * what memory held before.
 */
#include "services/transaction/TransactionRecords.h"
#include "services/transaction/TransactionServiceLog.h"

#include "async/Guarded.h"
#include "kx_json/kx_json.h"

#include <QCoroSignal>
#include <QLoggingCategory>
#include <QTimer>

#include <optional>

using kx::async::guarded;
using kx::json::Json;

TransactionRecords::TransactionRecords(QString documentsFolder, Timings timings, QObject* parent)
    : QObject(parent), _timings(timings),
      _storageManager(QStringLiteral("transactions.json"), std::move(documentsFolder),
                      {
                          // Unfinished first, then newest first: an archive carries away the tail, so the
                          // oldest finished transactions, and never one in progress, whatever its time stamp
                          // (a clock that ran ahead leaves finished ones stamped later than it).
                          .makeList =
                              [this] {
                                  // Marks what this save carries: a change made after this
                                  // snapshot gets a higher number and stays unstored when the save
                                  // finishes.
                                  _suppliedChangeCount = _changeCount;
                                  std::vector<SharedTransaction> list;
                                  list.reserve(_transactions.size());
                                  for (const OrderKey& key : _unfinished)
                                      list.push_back(_transactions.at(key));
                                  for (const auto& [key, transaction] : _transactions)
                                      if (!_unfinished.contains(key))
                                          list.push_back(transaction);
                                  // Mirrors the cut the archive makes, so it depends on the order
                                  // built above. If the keep count were 3 and a list of 5 reached
                                  // the threshold, the ids at index 3 and 4 would be noted.
                                  _archivedIds.clear();
                                  const auto keep = static_cast<std::size_t>(ElementStorageManagerBase::keepCount);
                                  if (list.size() >=
                                      static_cast<std::size_t>(ElementStorageManagerBase::archiveThreshold))
                                      for (std::size_t i = keep; i < list.size(); ++i)
                                          _archivedIds.insert(list[i]->transactionId);
                                  // The closure owns its list and text cache and does not use the
                                  // records, so it can run after they have changed or gone.
                                  return [list = std::move(list), texts = _savedTexts] { return texts->textsOf(list); };
                              },
                          .reader = [this](const Json& element) { _replace(Transaction::fromJson(element)); },
                          .cleared =
                              [this] {
                                  // The first load has no earlier state to keep. The copy shares
                                  // the transaction objects, so it costs pointers and ids only.
                                  if (_loaded)
                                      _beforeReload = _transactionsById;
                                  _transactionsById.clear();
                                  ++_listRevision;
                                  _finalAnswerTexts.clear();
                                  _transactions.clear();
                                  _keysByRequestId.clear();
                                  _unfinished.clear();
                              },
                          .loaded = [this] { _storageDidLoad(); },
                      })
{
    // Connected before any storeDurably() waits on the same signal: Qt calls receivers in
    // connection order, so the stored count is up to date when a waiter checks it.
    connect(&_storageManager, &ElementStorageManagerBase::saveFinished, this, &TransactionRecords::_onSaveFinished);
    _storageManager.setWriteRetryDelay(_timings.writeMutexRetry);
}

void TransactionRecords::load()
{
    _storageManager.load();
}

// Puts one version into every index. A new version must have the same order key as the old one,
// because no entry under a former key is removed here.
void TransactionRecords::_replace(Transaction transaction)
{
    // Key, id and pending state are read before the transaction is moved from below.
    const OrderKey key = transaction.orderKey();
    const std::string id = transaction.transactionId;
    const bool pending = transaction.pending();
    _finalAnswerTexts.erase(id);
    _keysByRequestId[transaction.startRequest.id].insert(key);
    auto shared = std::make_shared<const Transaction>(std::move(transaction));
    _transactionsById.insert_or_assign(id, shared);
    // True only for a key that was not listed: a new version of a listed transaction leaves the
    // revision alone.
    if (_transactions.insert_or_assign(key, std::move(shared)).second)
        ++_listRevision;
    if (pending)
        _unfinished.insert(key);
    else
        _unfinished.erase(key);
}

void TransactionRecords::add(Transaction transaction)
{
    const std::string id = transaction.transactionId;
    _replace(std::move(transaction));
    _unstoredChanges.insert_or_assign(id, ++_changeCount);
}

void TransactionRecords::setFinalResult(const std::string& transactionId, TransactionStatusResponse result,
                                        bool newOutcome)
{
    auto it = _transactionsById.find(transactionId);
    if (it == _transactionsById.end())
        return;
    // The caller's id may live in the transaction that is replaced here.
    const std::string id = transactionId;
    // Works on a copy, so whoever holds the old shared object keeps seeing it without the new
    // result.
    Transaction changed = *it->second;
    changed.finalStatusResponse = std::move(result);
    _replace(std::move(changed));
    // Counted even when newOutcome is false, so that storeDurably() and the retry cover it.
    // isStored() ignores it then, though an earlier outcome still waiting for the disk keeps its
    // entry.
    ++_changeCount;
    if (newOutcome)
        _unstoredChanges.insert_or_assign(id, _changeCount);
    emit transactionChanged(id);
}

const Transaction* TransactionRecords::pending() const
{
    // The set is ordered newest first, so its first key is the newest. The pointer is not owning
    // and is good only until that transaction is replaced or the list reloaded.
    return _unfinished.empty() ? nullptr : _transactionsById.at(_unfinished.begin()->second).get();
}

const Transaction* TransactionRecords::newestFinished(const std::string& requestId) const
{
    return newestFinished(requestId, [](const Transaction&) { return true; });
}

const Transaction* TransactionRecords::newestFinished(const std::string& requestId,
                                                      const std::function<bool(const Transaction&)>& matches) const
{
    const auto found = _keysByRequestId.find(requestId);
    if (found == _keysByRequestId.end())
        return nullptr;
    // Keys run newest first, so the first hit is the answer; unfinished transactions are passed
    // over.
    for (const OrderKey& key : found->second) {
        const Transaction& transaction = *_transactionsById.at(key.second);
        if (transaction.finalStatusResponse && matches(transaction))
            return &transaction;
    }
    return nullptr;
}

std::vector<const Transaction*> TransactionRecords::withRequestId(const std::string& requestId) const
{
    // The pointers do not keep their transactions alive: use them before the next change or
    // reload.
    std::vector<const Transaction*> list;
    if (const auto found = _keysByRequestId.find(requestId); found != _keysByRequestId.end())
        for (const OrderKey& key : found->second)
            if (const auto it = _transactionsById.find(key.second); it != _transactionsById.end())
                list.push_back(it->second.get());
    return list;
}

TransactionRecords::SharedTransaction TransactionRecords::transaction(const std::string& transactionId) const
{
    const auto found = _transactionsById.find(transactionId);
    return found == _transactionsById.end() ? nullptr : found->second;
}

TransactionRecords::TransactionList
TransactionRecords::where(const std::function<bool(const Transaction&)>& matches) const
{
    TransactionList list;
    for (const auto& [key, transaction] : _transactions)
        if (matches(*transaction))
            list.push_back(transaction);
    return list;
}

bool TransactionRecords::anyUnfinished(const std::function<bool(const Transaction&)>& matches) const
{
    for (const OrderKey& key : _unfinished)
        if (matches(*_transactionsById.at(key.second)))
            return true;
    return false;
}

bool TransactionRecords::isStored(const std::string& transactionId) const
{
    const auto it = _unstoredChanges.find(transactionId);
    // No entry means nothing is waiting, which is also the answer for an unknown id. With change 8
    // noted and 7 stored the answer is false, until a save that carried 8 succeeds.
    return it == _unstoredChanges.end() || it->second <= _storedChangeCount;
}

void TransactionRecords::save()
{
    _storageManager.save();
}

void TransactionRecords::_onSaveFinished(bool written)
{
    // Signals only when the state flips, not for each failure in a row.
    if (_storageFailing != !written) {
        _storageFailing = !written;
        emit storageFailingChanged();
    }
    if (written) {
        // Takes the count of the snapshot, not the current one: if change 8 arrives while a save
        // carrying 7 is written, 7 becomes stored and the entry for 8 survives the erase.
        _storedChangeCount = _suppliedChangeCount;
        std::erase_if(_unstoredChanges, [this](const auto& entry) { return entry.second <= _storedChangeCount; });
        return;
    }
    // One timer at a time, however many saves fail meanwhile. A retry that fails comes back here
    // and schedules the next.
    if (_storedChangeCount < _changeCount && !_retryScheduled) {
        // Results that are not on disk are not answered; keep trying rather than leave the POS waiting.
        qCWarning(lcTransactions) << "transactions.json could not be written; retrying in a second";
        _retryScheduled = true;
        QTimer::singleShot(_timings.saveRetry, this, [this] {
            _retryScheduled = false;
            // Another save may have brought everything to disk while the timer ran.
            if (_storedChangeCount < _changeCount)
                _storageManager.save();
        });
    }
}

QCoro::Task<> TransactionRecords::storeDurably()
{
    // Fixed at the call, so changes made during the wait do not prolong it.
    const std::uint64_t wanted = _changeCount;
    _storageManager.save();
    // A finished save may have failed or carried an older snapshot, so the count decides, not the
    // signal.
    while (_storedChangeCount < wanted) {
        auto finished = guarded(this, qCoro(&_storageManager, &ElementStorageManagerBase::saveFinished));
        const std::optional<bool> written = co_await finished;
        // Empty when the records are gone: no member may be touched from here on.
        if (!written)
            co_return;
    }
}

QCoro::Task<bool> TransactionRecords::storeDurably(std::chrono::milliseconds limit)
{
    const std::uint64_t wanted = _changeCount;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    _storageManager.save();
    while (_storedChangeCount < wanted) {
        // Each round gets only what is left: with a limit of 3000 ms and a failed save after 1200,
        // the next wait has about 1800. The stored count is checked first, so success at the last
        // moment still returns true.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            co_return false;
        auto finished = guarded(this, qCoro(&_storageManager, &ElementStorageManagerBase::saveFinished, left));
        const auto written = co_await finished;
        if (!written)
            co_return false;
    }
    co_return true;
}

// Needs a transaction with a final result, in its current version, since the text is cached by id
// alone. The reference lasts until that transaction changes, the list reloads or the cache is
// emptied.
const std::string& TransactionRecords::finalAnswerText(const Transaction& finished)
{
    auto cached = _finalAnswerTexts.find(finished.transactionId);
    if (cached == _finalAnswerTexts.end()) {
        // Emptied as a whole before the 257th text goes in; dropped texts are simply made again
        // when asked for.
        if (_finalAnswerTexts.size() >= 256)
            _finalAnswerTexts.clear();
        cached = _finalAnswerTexts.emplace(finished.transactionId, finished.finalStatusResponse->toJson().dump()).first;
    }
    return cached->second;
}

void TransactionRecords::_storageDidLoad()
{
    if (!_beforeReload.empty()) {
        // The reload after an archive: what memory holds of everything but the archived transactions is as
        // new as the file or newer (a result set, or a transaction created meanwhile) and stays. Nothing is
        // cancelled, and the archive never took an unfinished one.
        const std::unordered_map<std::string, SharedTransaction> before = std::exchange(_beforeReload, {});
        for (const auto& [id, transaction] : before)
            if (!_archivedIds.contains(id))
                _replace(*transaction);
        _archivedIds.clear();
        emit reloadFinished();
        return;
    }
    if (_loaded) {
        emit reloadFinished();
        return;
    }
    // Set before the signal, because listeners may ask isLoaded() at once.
    _loaded = true;
    emit firstLoadFinished();
}

TransactionStatusRequest TransactionRecords::internalStatusRequest(const Transaction& transaction)
{
    // Only the device id comes from the transaction. Once the POS asks,
    // TransactionService::queryTransactionStatus() writes its request into the stored result.
    return TransactionStatusRequest::fromJson(Json::object(), transaction.deviceId());
}
