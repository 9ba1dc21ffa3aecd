/*
 * Takes payment requests from a POS, runs them one at a time on a card terminal or a cash device,
 * and answers queries about their results. queueNewTransaction() checks and queues a request;
 * _queueProcessNext() turns it into a transaction and starts the device once that record is on
 * disk. _setFinalResult() records an outcome, which is held back from the POS until
 * _onSaveFinished() has seen it written. Transactions are immutable shared objects reached through
 * several indexes, so changes go through _replaceTransaction(), which keeps the indexes in step.
 */
#include "services/transaction/TransactionService.h"
#include "services/transaction/TransactionServiceLog.h"

#include "async/Guarded.h"
#include "kx_easyzvt/easyzvt.h"
#include "kx_json/kx_json.h"
#include "kx_uuid/KxUuid.h"
#include "l10n/AppLocalizations.h"
#include "services/cashguard/CashGuardService.h"
#include "services/terminal/EcTerminalService.h"

#include <algorithm>
#include <QCoroSignal>
#include <QCoroTimer>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcTransactions, "TransactionService")

using kx::async::guarded;

namespace {

using kx::json::Json;

// The fallback of _text(), made on first use and kept until the program ends, so the reference
// stays valid.
const AppLocalizations& englishTexts()
{
    static const std::unique_ptr<AppLocalizations> english = lookupAppLocalizations(u"en");
    return *english;
}

// A POS that retries a start after a slow answer, or a double click at the till, sends the same request
// again. The queue's own refund field (`transactionId`) is not part of what the POS asks for.
bool sameStart(const TransactionStartRequest& a, const TransactionStartRequest& b, bool onPaymentTerminal)
{
    // The cash point counts for card terminals only. Two requests that differ just in cash point 1
    // and 2 are two starts on a card terminal, but the same start on a cash device.
    return a.id == b.id && a.type == b.type && a.price == b.price && a.terminalId == b.terminalId &&
           (!onPaymentTerminal || a.cashPoint == b.cashPoint);
}
} // namespace

TransactionService::TransactionService(Collaborators c, QObject* parent)
    : QObject(parent), _easyzvt(c.easyzvt), _terminals(c.terminals), _cashGuard(c.cashGuard), _uuid(c.uuid),
      _settings(c.storage), _texts(std::move(c.texts)), _timings(c.timings), _now(std::move(c.now)),
      _storageManager(
          QStringLiteral("transactions.json"), c.documentsFolder,
          {
              // Newest first, so that an archive carries away the oldest transactions, never the
              // current one.
              .makeList =
                  [this] {
                      // Marks which changes this write will contain. _onSaveFinished() takes the
                      // number over once the write has succeeded; changes made after this point
                      // need another write.
                      _suppliedChangeCount = _changeCount;
                      std::vector<SharedTransaction> list;
                      list.reserve(_transactions.size());
                      for (const auto& [key, transaction] : _transactions)
                          list.push_back(transaction);
                      // The list shares immutable transactions, so the text can be made later
                      // without seeing changes made in the meantime.
                      return [list = std::move(list), texts = _savedTexts] { return texts->textsOf(list); };
                  },
              .reader = [this](const Json& element) { _replaceTransaction(Transaction::fromJson(element)); },
              .cleared =
                  [this] {
                      // Clearing after the first load means a reload. _storageDidLoad() needs the
                      // old contents to put back what the file does not have yet.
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
    connect(&_storageManager, &ElementStorageManagerBase::saveFinished, this, &TransactionService::_onSaveFinished);
    _storageManager.setWriteRetryDelay(_timings.writeMutexRetry);
    // Must be known before load(): _storageDidLoad() decides by it whether a transaction left over
    // from the last run is still being worked on or has to be cancelled.
    _ezActive = _easyzvt.active();
    _storageManager.load();
    _easyzvt.addActivityAwareListener(this);
}

TransactionService::~TransactionService()
{
    // easyZVT was handed a bare pointer to this object, so it has to be taken back before the
    // object goes.
    _easyzvt.removeActivityAwareListener(this);
}

// Enters a new transaction or a changed version of a known one into the lookups by order, by
// transaction id and by request id, and into the set of unfinished ones. Changing one of them
// alone would make the at() calls elsewhere throw or give outdated answers.
void TransactionService::_replaceTransaction(Transaction transaction)
{
    // Key, id and state are read first, because the transaction is moved from below.
    const OrderKey key = transaction.orderKey();
    const std::string id = transaction.transactionId;
    const bool pending = transaction.pending();
    // The cached answer text was made from the version that is replaced here.
    _finalAnswerTexts.erase(id);
    // One request id can lead to several transactions: a refund carries the id of the payment it
    // refunds.
    _keysByRequestId[transaction.startRequest.id].insert(key);
    // A new object instead of a change in place: lists handed out earlier and a write under way
    // keep the version they hold.
    auto shared = std::make_shared<const Transaction>(std::move(transaction));
    _transactionsById.insert_or_assign(id, shared);
    // The insertion reports true for a new key only, so a new result for a known transaction
    // leaves the list revision alone.
    if (_transactions.insert_or_assign(key, std::move(shared)).second)
        ++_listRevision;
    if (pending)
        _unfinished.insert(key);
    else
        _unfinished.erase(key);
}

// Stores a result by replacing the transaction with a changed copy; an unknown id is ignored. It
// does not write the file itself, so the caller has to save.
void TransactionService::_setFinalResult(const std::string& transactionId, TransactionStatusResponse result,
                                         bool newOutcome)
{
    auto it = _transactionsById.find(transactionId);
    if (it == _transactionsById.end())
        return;
    // The caller's id may live in the transaction that is replaced here.
    const std::string id = transactionId;
    Transaction changed = *it->second;
    changed.finalStatusResponse = std::move(result);
    _replaceTransaction(std::move(changed));
    ++_changeCount;
    // Only a new outcome has to wait for the disk; the POS's id written into a stored one does not.
    if (newOutcome)
        _unstoredChanges.insert_or_assign(id, _changeCount);
    emit transactionChanged(id);
}

// An outcome is stored once the count of written changes has reached its own number. With an
// outcome entered as change 8, it is unstored while the count is 7 and stored from 8 on. An id
// without an entry has nothing to wait for.
bool TransactionService::_isStored(const std::string& transactionId) const
{
    const auto it = _unstoredChanges.find(transactionId);
    return it == _unstoredChanges.end() || it->second <= _storedChangeCount;
}

void TransactionService::_onSaveFinished(bool written)
{
    if (written) {
        // Takes the number noted when the write got its list, not the current one. If the list was
        // taken at change 5 and change 6 came during the write, only 5 is on disk and 6 keeps
        // waiting.
        _storedChangeCount = _suppliedChangeCount;
        std::erase_if(_unstoredChanges, [this](const auto& entry) { return entry.second <= _storedChangeCount; });
        return;
    }
    if (_storedChangeCount < _changeCount && !_retryScheduled) {
        // Results that are not on disk are not answered; keep trying rather than leave the POS waiting.
        qCWarning(lcTransactions) << "transactions.json could not be written; retrying in a second";
        _retryScheduled = true;
        QTimer::singleShot(_timings.saveRetry, this, [this] {
            _retryScheduled = false;
            // Another save may have succeeded in the meantime, and then there is nothing left to
            // write.
            if (_storedChangeCount < _changeCount)
                _storageManager.save();
        });
    }
}

// Completes when every change made before the call is on disk, or when the service is gone. Failed
// writes do not end it; the retry in _onSaveFinished() keeps it going.
QCoro::Task<> TransactionService::_storeDurably()
{
    // Fixed at the start, so changes made during the wait do not prolong it.
    const std::uint64_t wanted = _changeCount;
    _storageManager.save();
    // One finished save is not enough: it may have failed, or have taken its list before the
    // change. The count decides. _onSaveFinished() was connected first, in the constructor, so it
    // has updated the count before this coroutine resumes.
    while (_storedChangeCount < wanted) {
        auto finished = guarded(this, qCoro(&_storageManager, &ElementStorageManagerBase::saveFinished));
        // An empty optional means that the service no longer exists, and no member may be touched
        // after that. A failed write is a value of false, not an empty optional, and goes round
        // the loop again.
        const std::optional<bool> written = co_await finished;
        if (!written)
            co_return;
    }
}

// Looks the text up in the current language on each call, and in English if no language source is
// set or it has none to give.
QString TransactionService::_text(QString (AppLocalizations::*key)() const) const
{
    const std::shared_ptr<const AppLocalizations> texts = _texts ? _texts() : nullptr;
    return ((texts ? *texts : englishTexts()).*key)();
}

void TransactionService::_storageDidLoad()
{
    if (!_beforeReload.empty()) {
        // The reload after an archive: what memory holds from the oldest kept transaction on is newer
        // than the file (a result set or a transaction created meanwhile) and stays. Nothing is cancelled.
        const std::unordered_map<std::string, SharedTransaction> before = std::exchange(_beforeReload, {});
        // The order is newest first, so the last key belongs to the oldest transaction that the
        // archive left in the file.
        const std::optional<OrderKey> oldestKept =
            _transactions.empty() ? std::nullopt : std::optional<OrderKey>(_transactions.rbegin()->first);
        // A smaller key is a newer transaction. If the file kept 09:00 and 10:00, one from 10:05
        // or a changed one from 09:00 is put back, while one from 08:00 was archived and stays
        // away. If the file kept none, all are put back.
        for (const auto& [id, transaction] : before)
            if (!oldestKept || transaction->orderKey() <= *oldestKept)
                _replaceTransaction(*transaction);
        emit changed();
        return;
    }
    // On the first load an unfinished transaction comes from an earlier run. It must be watched or
    // closed, as it would otherwise block the queue for good.
    if (hasPendingTransaction()) {
        const Transaction pending = pendingTransaction();
        if (pending.terminal && _ezActive) {
            // easyZVT still works on it: watch for its end, whose result then completes this transaction.
            _ezProcessing = true;
            _easyzvt.notifyWhenInactive();
        } else {
            qCDebug(lcTransactions) << "_storageDidLoad(): we have a pending transaction. Cancelling it.";
            const QString message = _texts && _texts() ? _text(&AppLocalizations::transactionServiceCancelledByMorvaApp)
                                                       : QStringLiteral("Cancelled by MORVA app.");
            _setFinalResult(pending.transactionId,
                            TransactionStatusResponse::error(_internalStatusRequest(pending), -1, message.toStdString()));
            // The cancellation is a new outcome, and the POS gets to see it only after it has been
            // written.
            _storageManager.save();
        }
    }
    // Set last: from here on the queue may make transactions, and status queries may answer that
    // one was not found.
    _loaded = true;
    emit changed();
}

// Gives a copy, or a default transaction if none is pending, so the caller may keep it across
// later changes.
Transaction TransactionService::pendingTransaction() const
{
    const Transaction* pending = _pending();
    return pending ? *pending : Transaction();
}

// The unfinished keys are sorted newest first, so this is the newest one. The pointer refers to
// the stored version and must not be used after that has been replaced.
const Transaction* TransactionService::_pending() const
{
    return _unfinished.empty() ? nullptr : _transactionsById.at(_unfinished.begin()->second).get();
}

// Goes through the transactions of one request id from the newest on. With a finished payment and
// a refund still running under the same id, it gives the payment; once the refund has a result, it
// gives the refund.
const Transaction* TransactionService::_newestFinished(const std::string& requestId) const
{
    const auto found = _keysByRequestId.find(requestId);
    if (found == _keysByRequestId.end())
        return nullptr;
    for (const OrderKey& key : found->second) {
        const Transaction& transaction = *_transactionsById.at(key.second);
        if (transaction.finalStatusResponse)
            return &transaction;
    }
    return nullptr;
}

// The result shares the stored objects, newest first. It is a snapshot: a later change puts a new
// object into the service and leaves this list as it was.
TransactionService::TransactionList
TransactionService::transactionsWhere(const std::function<bool(const Transaction&)>& matches) const
{
    TransactionList list;
    for (const auto& [key, transaction] : _transactions)
        if (matches(*transaction))
            list.push_back(transaction);
    return list;
}

TransactionService::SharedTransaction TransactionService::transaction(const std::string& transactionId) const
{
    const auto found = _transactionsById.find(transactionId);
    return found == _transactionsById.end() ? nullptr : found->second;
}

TransactionService::TransactionList TransactionService::ezTransactions() const
{
    return transactionsWhere([](const Transaction& transaction) { return transaction.terminal.has_value(); });
}

TransactionService::TransactionList TransactionService::cgTransactions() const
{
    return transactionsWhere([](const Transaction& transaction) { return transaction.cashGuardDevice.has_value(); });
}

// For results that the service produces itself, without a query from the POS: nothing but the
// device id is filled in.
TransactionStatusRequest TransactionService::_internalStatusRequest(const Transaction& transaction)
{
    return TransactionStatusRequest::fromJson(Json::object(), transaction.deviceId());
}

// Searches by the id of the request, not by the transaction id, and finds finished transactions
// only. A default transaction stands for none found.
Transaction TransactionService::findTransaction(const std::string& id) const
{
    const Transaction* found = _newestFinished(id);
    return found ? *found : Transaction();
}

// An id that is not in the queue gives a request read from an empty JSON object, not an error.
TransactionStartRequest TransactionService::findQueuedStartRequest(const std::string& id) const
{
    for (const TransactionStartRequest& request : _requestQueue)
        if (request.id == id)
            return request;
    return TransactionStartRequest::fromJson(Json::object());
}

// Covers the stages of a job from last to first: being started, waiting for its result, and still
// in the queue. The first check holds for the start of a cash transaction as well.
bool TransactionService::cardJobUnderway() const
{
    if (_processingMutex)
        return true;
    if (const Transaction* pending = _pending(); pending && pending->terminal)
        return true;
    return std::any_of(_requestQueue.begin(), _requestQueue.end(), [this](const TransactionStartRequest& queued) {
        return _terminals.hasTerminal(queued.terminalId);
    });
}

bool TransactionService::hasDeviceWith(const std::string& id) const
{
    return _terminals.hasTerminal(id) || _cashGuard.hasDevice(id);
}

// Card terminals are asked first, so an id known to both services gives the terminal.
std::optional<TransactionService::Device> TransactionService::getDeviceWith(const std::string& id) const
{
    if (std::optional<EcTerminal> terminal = _terminals.getTerminal(id))
        return Device(std::move(*terminal));
    if (std::optional<CashGuardDevice> device = _cashGuard.getDevice(id))
        return Device(std::move(*device));
    return std::nullopt;
}

bool TransactionService::_isQueuedOrPending(const TransactionStartRequest& request, bool onPaymentTerminal) const
{
    for (const TransactionStartRequest& queued : _requestQueue)
        if (sameStart(queued, request, onPaymentTerminal))
            return true;
    // Looks through all unfinished transactions, where _pending() would show just the newest.
    for (const OrderKey& key : _unfinished) {
        const Transaction& transaction = *_transactionsById.at(key.second);
        if (transaction.valid() && sameStart(transaction.startRequest, request, onPaymentTerminal))
            return true;
    }
    return false;
}

// Success means that the request is accepted, not that it is paid; the POS learns the outcome
// through status queries. The request is refused if its device is unknown, if a refund has no
// successful original, or if a cash device does not support its type.
TransactionStartResponse TransactionService::queueNewTransaction(TransactionStartRequest request)
{
    // Taken before the refund branch changes the request, so that the log shows what the POS sent.
    const QString requestText = QString::fromStdString(request.toString());
    const std::optional<Device> device = getDeviceWith(request.terminalId);
    if (!device) {
        qCDebug(lcTransactions).noquote() << "queueNewTransaction(): device not found for start-request: " + requestText;
        return TransactionStartResponse::error(request.id,
                                               _text(&AppLocalizations::transactionServiceTerminalNotFound).toStdString());
    }
    // Queued twice it would be charged twice; the POS polls the one transaction for its result.
    if (_isQueuedOrPending(request, std::holds_alternative<EcTerminal>(*device))) {
        qCDebug(lcTransactions).noquote() << "queueNewTransaction(): duplicate start request ignored; start-request: " +
                                                 requestText;
        return TransactionStartResponse::success(request.id);
    }
    if (request.type == TransactionType::refund) {
        // A refund names its original by using the same request id, and only a successful one can
        // be refunded.
        const Transaction source = findTransaction(request.id);
        if (!source.valid() || !source.finalStatusResponse ||
            source.finalStatusResponse->status != TransactionStatus::success) {
            qCDebug(lcTransactions).noquote()
                << "queueNewTransaction(): original transaction for REFUND not found or not valid; start-request: " +
                       requestText;
            return TransactionStartResponse::error(
                request.id, _text(&AppLocalizations::transactionServiceSourceTransactionNotFound).toStdString());
        }
        // The device's own number for the original goes along in the queued request. The
        // comparison for duplicates leaves this field out, so a repeated refund is still
        // recognised.
        request.transactionId = source.finalStatusResponse->transactionId;
        qCDebug(lcTransactions).noquote() << QStringLiteral("queueNewTransaction(): original transaction for REFUND "
                                                            "found; belegNr: %1; start-request: ")
                                                     .arg(request.transactionId) +
                                                 QString::fromStdString(request.toString());
    }
    if (std::holds_alternative<CashGuardDevice>(*device) && request.type != TransactionType::payment &&
        request.type != TransactionType::refund) {
        const std::string type = toString(request.type);
        qCDebug(lcTransactions).noquote() << "queueNewTransaction(): transactions of type " +
                                                 QString::fromStdString(type) + " are not supported; start-request: " +
                                                 requestText;
        return TransactionStartResponse::error(request.id, "Transactions of type " + type + " are not supported");
    }
    _requestQueue.push_back(request);
    // Not awaited: the coroutine runs up to its first sleep and returns here, so the caller gets
    // its answer before a device is started.
    _queueProcessNext();
    // Told from the event loop: a listener may queue a start from its own handler of this signal.
    QMetaObject::invokeMethod(this, [this] { emit changed(); }, Qt::QueuedConnection);
    return TransactionStartResponse::success(request.id);
}

// One pass through the queue, begun for each accepted request. After a short sleep it either takes
// the front request or, while something else is running, begins a new pass in its place.
QCoro::Task<> TransactionService::_queueProcessNext()
{
    auto waiting = guarded(this, QCoro::sleepFor(_timings.queuePass));
    // False means that the service was destroyed during the wait. This has to be checked after
    // each co_await, before a member is used.
    bool serviceLives = co_await waiting;
    if (!serviceLives || _requestQueue.empty())
        co_return;
    // A transaction made before the stored ones are back would be wiped by the load.
    if (_processingMutex || _ezActive || hasPendingTransaction() || !_loaded) {
        // Begins a new pass and ends this one, so a blocked request keeps being tried without
        // passes piling up.
        _queueProcessNext();
        co_return;
    }
    qCDebug(lcTransactions) << "_queueProcessNext(): processing next transaction";
    // Set before the next co_await, since other passes run during the waits below and must not
    // start a second transaction.
    _processingMutex = true;
    // A copy, because pop_front() destroys the element.
    const TransactionStartRequest request = _requestQueue.front();
    _requestQueue.pop_front();
    // Looked up again because the device may have been removed while the request was waiting; the
    // transaction is then made with neither a terminal nor a cash device.
    const std::optional<Device> device = getDeviceWith(request.terminalId);

    Transaction transaction(_uuid.v1().toStdString(), _now(),
                            device && std::holds_alternative<EcTerminal>(*device)
                                ? std::optional<EcTerminal>(std::get<EcTerminal>(*device))
                                : std::nullopt,
                            device && std::holds_alternative<CashGuardDevice>(*device)
                                ? std::optional<CashGuardDevice>(std::get<CashGuardDevice>(*device))
                                : std::nullopt,
                            request);
    _replaceTransaction(transaction);
    // The record itself counts as a change, so _storeDurably() waits for a write that contains it.
    // If the count was 4, the record is change 5 and the device has to wait until 5 is on disk.
    _unstoredChanges.insert_or_assign(transaction.transactionId, ++_changeCount);
    emit changed();
    // On disk before the device starts: a crash must never leave a charged card without a record.
    auto storing = guarded(this, _storeDurably());
    serviceLives = co_await storing;
    if (!serviceLives)
        co_return;

    if (transaction.valid()) {
        if (transaction.terminal) {
            // Works with the local copies; the stored transaction may have been replaced during
            // the wait for the disk.
            _processEasyZvt(*transaction.terminal, request);
        } else {
            auto starting = guarded(this, _startCashGuardProcessing(*transaction.cashGuardDevice, transaction));
            serviceLives = co_await starting;
            if (!serviceLives)
                co_return;
        }
    } else if (transaction.cashGuardDevice) {
        // Gives the transaction a result, as it would otherwise stay pending and hold up the
        // queue.
        _finalizePendingCashGuardTransaction(transaction, false, QStringLiteral("Transaction is not valid."));
    }
    // Covers the start only. While the device is still working, the pending transaction itself
    // keeps the next pass from going ahead.
    _processingMutex = false;
    emit changed();
}

bool TransactionService::_isQueued(const std::string& requestId) const
{
    return std::any_of(_requestQueue.begin(), _requestQueue.end(),
                       [&requestId](const TransactionStartRequest& queued) { return queued.id == requestId && queued.valid(); });
}

// Has three outcomes: a pointer is a finished result that is on disk, null with stillPending set
// means ask again later, and null without it means there is no such transaction. The queue and the
// pending transaction are checked before finished ones, so that a running refund is not answered
// with the result of its payment.
const Transaction* TransactionService::_storedResultFor(const TransactionStatusRequest& request,
                                                        bool* stillPending) const
{
    // Until the stored transactions are back, "not found" could be a lie about a booked payment.
    *stillPending = !_loaded || _isQueued(request.id);
    if (*stillPending)
        return nullptr;
    const Transaction* pending = _pending();
    *stillPending = pending && pending->valid() && pending->startRequest.id == request.id;
    if (*stillPending)
        return nullptr;
    const Transaction* found = _newestFinished(request.id);
    if (!found || !found->valid())
        return nullptr;
    // A result that is not on disk yet could still be lost; the POS asks again shortly.
    *stillPending = !_isStored(found->transactionId);
    return *stillPending ? nullptr : found;
}

TransactionStatusResponse TransactionService::queryTransactionStatus(const TransactionStatusRequest& request)
{
    bool stillPending = false;
    const Transaction* found = _storedResultFor(request, &stillPending);
    if (stillPending)
        return TransactionStatusResponse::pending(request);
    if (!found)
        return TransactionStatusResponse::error(
            request, 0, _text(&AppLocalizations::transactionServiceTransactionNotFound).toStdString());
    // A copy made for the asking request. It has to exist before _setFinalResult(), which replaces
    // the transaction that found points to.
    TransactionStatusResponse answer = found->finalStatusResponse->withNewStatusRequest(request);
    // The stored result already answers this id: no need to rewrite the whole file.
    if (found->finalStatusResponse->id == request.id)
        return answer;
    // Not a new outcome, so the transaction still counts as stored and the next query does not
    // fall back to pending.
    _setFinalResult(found->transactionId, answer, false);
    _storageManager.save();
    return answer;
}

// Gives the same answer as queryTransactionStatus() but as text, and saves building it again while
// a POS keeps polling a finished transaction.
std::string TransactionService::transactionStatusAnswer(const TransactionStatusRequest& request)
{
    bool stillPending = false;
    const Transaction* found = _storedResultFor(request, &stillPending);
    // Pending, unknown and not yet adopted ids take the full way, which also writes the POS's id
    // into the stored result. Later queries with that id can then use the cache.
    if (!found || found->finalStatusResponse->id != request.id)
        return queryTransactionStatus(request).toJson().dump();
    auto cached = _finalAnswerTexts.find(found->transactionId);
    if (cached == _finalAnswerTexts.end()) {
        // Keeps the cache from growing without limit. Emptying it costs no more than building the
        // texts again when they are next asked for.
        if (_finalAnswerTexts.size() >= 256)
            _finalAnswerTexts.clear();
        cached = _finalAnswerTexts.emplace(found->transactionId, found->finalStatusResponse->toJson().dump()).first;
    }
    return cached->second;
}

// Takes the same way as a payment from the POS, including its checks and its storage. The fresh
// UUID as request id keeps two test payments of the same price from being taken for duplicates.
TransactionStartResponse TransactionService::queueTestTransaction(const std::string& deviceId, std::int64_t price)
{
    const std::optional<Device> device = getDeviceWith(deviceId);
    // A card terminal brings its own cash point number; cash devices and unknown ids get 1.
    const std::int64_t cashPoint =
        device && std::holds_alternative<EcTerminal>(*device) ? std::get<EcTerminal>(*device).kasseNr : 1;
    // An unknown device is refused there, with the message the POS would get.
    return queueNewTransaction(TransactionStartRequest::fromJson(Json{{"id", _uuid.v1().toStdString()},
                                                                      {"terminalId", deviceId},
                                                                      {"price", price},
                                                                      {"type", "payment"},
                                                                      {"cashPoint", cashPoint}}));
}

// Reads the time's digits as one decimal number of 14 digits, which needs 64 bits. A time of
// 21:15:00 makes it end in 211500, and later times give larger numbers. An invalid time gives 0.
std::int64_t TransactionService::_generateTransactionId(const QDateTime& at)
{
    return at.toString(QStringLiteral("yyyyMMddHHmmss")).toLongLong();
}
