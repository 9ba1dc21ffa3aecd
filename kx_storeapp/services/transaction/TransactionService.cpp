#include "services/transaction/TransactionService.h"
#include "services/transaction/TransactionServiceLog.h"

#include "async/Guarded.h"
#include "kx_easyzvt/easyzvt.h"
#include "kx_json/kx_json.h"
#include "kx_uuid/KxUuid.h"
#include "l10n/AppLocalizations.h"
#include "services/terminal/EcTerminalService.h"

#include <QCoroTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcTransactions, "TransactionService")

using kx::async::guarded;
using kx::json::Json;
using State = TransactionQueueState;

namespace {
// A status query asks about the transaction of its id on the device of its path, and of its type: a payment
// on another terminal, or the payment of a refund asked about, is not what the POS wants to know.
bool asksAbout(const TransactionStatusRequest& query, const TransactionStartRequest& start)
{
    return start.id == query.id && start.terminalId == query.terminalId && start.type == query.type;
}
} // namespace

TransactionService::Timings TransactionService::Timings::fromEnvironment()
{
    Timings timings;
    bool isNumber = false;
    const int limitMs = qEnvironmentVariableIntValue("KX_CASH_NO_ANSWER_LIMIT_MS", &isNumber);
    if (isNumber && limitMs > 0) {
        timings.cashNoAnswerLimit = std::chrono::milliseconds(limitMs);
        qCWarning(lcTransactions).noquote()
            << QStringLiteral("Timings: a cash payment without a valid status answer ends after %1 ms "
                              "(KX_CASH_NO_ANSWER_LIMIT_MS)")
                   .arg(limitMs);
    }
    return timings;
}

TransactionService::TransactionService(Collaborators c, QObject* parent)
    : QObject(parent), _easyzvt(c.easyzvt), _uuid(c.uuid), _texts(std::move(c.texts)), _timings(c.timings),
      _now(std::move(c.now)),
      _records(c.documentsFolder, {.saveRetry = _timings.saveRetry, .writeMutexRetry = _timings.writeMutexRetry}),
      _validator(c.terminals, c.cashGuard, _records, _texts), _card(c.easyzvt, _records, _texts),
      _cash(
          c.cashGuard, c.storage, _records, _texts,
          {.firstPoll = _timings.cashFirstPoll, .poll = _timings.cashPoll, .noAnswerLimit = _timings.cashNoAnswerLimit},
          _now)
{
    connect(&_records, &TransactionRecords::transactionChanged, this, &TransactionService::transactionChanged);
    connect(&_records, &TransactionRecords::firstLoadFinished, this, &TransactionService::_firstLoadFinished);
    connect(&_records, &TransactionRecords::reloadFinished, this, &TransactionService::changed);
    connect(&_records, &TransactionRecords::storageFailingChanged, this, &TransactionService::changed);
    connect(&_cash, &CashJobRunner::ended, this, &TransactionService::_cashJobEnded);
    connect(&_easyzvt, &KxEasyzvt::watchCancelled, this, &TransactionService::_easyzvtWatchCancelled);
    if (_easyzvt.active()) {
        // Left active by a run before ours, or by a crash: watched, so that the queue goes on once it ends.
        _state = State::easyzvtBusy;
        _easyzvt.notifyWhenInactive();
    }
    _records.load();
    _easyzvt.addActivityAwareListener(this);
}

TransactionService::~TransactionService()
{
    // easyZVT was handed a bare pointer to this object, so it has to be taken back before the
    // object goes.
    _easyzvt.removeActivityAwareListener(this);
}

void TransactionService::_firstLoadFinished()
{
    const Transaction* pending = _records.pending();
    if (pending && pending->valid()) {
        const QString message = _texts.hasCatalogue()
                                    ? _texts.text(&AppLocalizations::transactionServiceCancelledByMorvaApp)
                                    : QStringLiteral("Cancelled by MORVA app.");
        if (pending->terminal && _state == State::easyzvtBusy) {
            // easyZVT still works on it: watch for its end, whose result then completes this transaction.
            _state = State::cardJob;
            _easyzvt.notifyWhenInactive();
        } else if (pending->cashGuardDevice && _state == State::idle) {
            // The customer may still be paying: the device tells whether it collects this transaction.
            qCDebug(lcTransactions) << "_storageDidLoad(): we have a pending cash transaction. Asking the device "
                                       "whether it still collects it.";
            _state = State::cashCollecting;
            _cash.resume(*pending, message);
        } else if (pending->terminal && _card.finishAfterRestart(*pending)) {
            // easyZVT finished the job while we were gone; its result stands.
        } else {
            qCDebug(lcTransactions) << "_storageDidLoad(): we have a pending transaction. Cancelling it.";
            _records.setFinalResult(pending->transactionId, TransactionStatusResponse::error(
                                                                TransactionRecords::internalStatusRequest(*pending), -1,
                                                                message.toStdString()));
            _records.save();
        }
    }
    emit changed();
}

QString TransactionService::storageFolder() const
{
    return QFileInfo(_records.storage().filePath()).absolutePath();
}

Transaction TransactionService::pendingTransaction() const
{
    const Transaction* pending = _records.pending();
    return pending ? *pending : Transaction();
}

TransactionService::TransactionList TransactionService::ezTransactions() const
{
    return _records.where([](const Transaction& transaction) { return transaction.terminal.has_value(); });
}

TransactionService::TransactionList TransactionService::cgTransactions() const
{
    return _records.where([](const Transaction& transaction) { return transaction.cashGuardDevice.has_value(); });
}

Transaction TransactionService::findTransaction(const std::string& id) const
{
    const Transaction* found = _records.newestFinished(id);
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

bool TransactionService::cardJobUnderway() const
{
    if (processingMutex())
        return true;
    if (const Transaction* pending = _records.pending(); pending && pending->terminal)
        return true;
    return std::any_of(_requestQueue.begin(), _requestQueue.end(), [this](const TransactionStartRequest& queued) {
        return _validator.isTerminal(queued.terminalId);
    });
}

TransactionStartResponse TransactionService::queueNewTransaction(TransactionStartRequest request)
{
    return _queue(std::move(request), StartRequestValidator::Origin::pos);
}

TransactionStartResponse TransactionService::_queue(TransactionStartRequest request,
                                                    StartRequestValidator::Origin origin)
{
    if (std::optional<TransactionStartResponse> answer = _validator.check(request, _requestQueue, origin))
        return *answer;
    _requestQueue.push_back(request);
    _queueProcessNext();
    // Told from the event loop: a listener may queue a start from its own handler of this signal.
    QMetaObject::invokeMethod(
        this, [this] { emit changed(); }, Qt::QueuedConnection);
    return TransactionStartResponse::success(request.id);
}

QCoro::Task<> TransactionService::_queueProcessNext()
{
    auto waiting = guarded(this, QCoro::sleepFor(_timings.queuePass));
    bool serviceLives = co_await waiting;
    if (!serviceLives || _requestQueue.empty())
        co_return;
    // A transaction made before the stored ones are back would be wiped by the load.
    // A second easyZVT would run beside the one we started, which may still take up its job.
    if (_state != State::idle || hasPendingTransaction() || !isLoaded() || _easyzvt.launchedProgramRunning()) {
        _queueProcessNext();
        co_return;
    }
    qCDebug(lcTransactions) << "_queueProcessNext(): processing next transaction";
    _state = State::starting;
    const TransactionStartRequest request = _requestQueue.front();
    _requestQueue.pop_front();
    const std::optional<Device> device = getDeviceWith(request.terminalId);

    Transaction transaction(_uuid.v1().toStdString(), _now(),
                            device && std::holds_alternative<EcTerminal>(*device)
                                ? std::optional<EcTerminal>(std::get<EcTerminal>(*device))
                                : std::nullopt,
                            device && std::holds_alternative<CashGuardDevice>(*device)
                                ? std::optional<CashGuardDevice>(std::get<CashGuardDevice>(*device))
                                : std::nullopt,
                            request);
    // Kept with the transaction before easyZVT can touch them: the job's outputs count only if they differ.
    if (transaction.valid() && transaction.terminal)
        transaction.outputsBefore = _card.prepare(transaction);
    _records.add(transaction);
    emit changed();
    // On disk before the device starts: a crash must never leave a charged card without a record.
    auto storing = guarded(this, _records.storeDurably(_timings.storeLimit));
    const std::optional<bool> stored = co_await storing;
    if (!stored)
        co_return;
    if (!*stored) {
        // No device has been touched; the POS is told so rather than left waiting. The result cannot reach
        // the disk either, so it is answered from memory.
        qCWarning(lcTransactions).noquote()
            << QStringLiteral("_queueProcessNext(): the transaction could not be stored in ") +
                   _records.storage().filePath() + QStringLiteral("; not started");
        _records.setFinalResult(transaction.transactionId,
                                TransactionStatusResponse::error(
                                    TransactionRecords::internalStatusRequest(transaction), 0,
                                    _texts.text(&AppLocalizations::transactionServiceNotStored).toStdString()));
        _records.answerWithoutDisk(transaction.transactionId);
        _records.save();
        if (_state == State::starting)
            _state = State::idle;
        emit changed();
        co_return;
    }

    if (transaction.valid()) {
        if (transaction.terminal) {
            // easyZVT tells at once that it became active: the state moves on to the card job. A program
            // that could not be started has ended the transaction already.
            _card.start(transaction);
        } else {
            _state = State::cashStarting;
            auto starting = guarded(this, _cash.start(*transaction.cashGuardDevice, transaction));
            const std::optional<bool> collecting = co_await starting;
            if (!collecting)
                co_return;
            if (_state == State::cashStarting)
                _state = *collecting ? State::cashCollecting : State::idle;
        }
    } else if (transaction.cashGuardDevice) {
        _cash.finish(transaction, false, QStringLiteral("Transaction is not valid."));
    } else {
        // A terminal whose settings easyZVT cannot work with (a hand-edited file), or a device deleted while
        // the request waited: the transaction ends with the reason, and nothing is started.
        const std::optional<std::string> fault =
            transaction.terminal ? transaction.terminal->faultySetting() : std::nullopt;
        const QString message = fault ? _texts.text(&AppLocalizations::transactionServiceTerminalSettingInvalid,
                                                    QString::fromStdString(*fault))
                                      : _texts.text(&AppLocalizations::transactionServiceTerminalNotFound);
        qCDebug(lcTransactions).noquote() << QStringLiteral("_queueProcessNext(): transaction not started: ") + message;
        _records.setFinalResult(transaction.transactionId,
                                TransactionStatusResponse::error(TransactionRecords::internalStatusRequest(transaction),
                                                                 0, message.toStdString()));
        _records.save();
    }
    if (_state == State::starting)
        _state = State::idle;
    emit changed();
}

void TransactionService::_cashJobEnded()
{
    if (_state == State::cashStarting || _state == State::cashCollecting)
        _becomeIdle();
    emit changed();
}

void TransactionService::_easyzvtWatchCancelled()
{
    // The page gave up its watch; the queue keeps its own, so that it learns when easyZVT is free.
    if (_state == State::easyzvtBusy || _state == State::cardJob)
        _easyzvt.notifyWhenInactive();
}

void TransactionService::_becomeIdle()
{
    _state = _easyzvt.active() ? State::easyzvtBusy : State::idle;
    if (_state == State::easyzvtBusy)
        _easyzvt.notifyWhenInactive();
}

void TransactionService::easyzvtBecameActive()
{
    _easyzvt.notifyWhenInactive();
    const Transaction pending = pendingTransaction();
    if (pending.valid() && pending.terminal) {
        qCDebug(lcTransactions) << "_ezChanged(): active and pending transaction in ZVT processing";
        _state = State::cardJob;
    } else if (_state == State::idle) {
        _state = State::easyzvtBusy;
    }
}

void TransactionService::easyzvtBecameInactive()
{
    if (_state == State::cardJob) {
        const Transaction pending = pendingTransaction();
        if (pending.valid() && pending.terminal)
            _card.finish(pending);
        qCDebug(lcTransactions) << "_ezChanged(): not active and processing mutex set -> releasing";
        _state = State::idle;
        emit changed();
    } else if (_state == State::easyzvtBusy) {
        _state = State::idle;
        emit changed();
    }
}

bool TransactionService::_isQueued(const TransactionStatusRequest& query) const
{
    return std::any_of(_requestQueue.begin(), _requestQueue.end(), [&query](const TransactionStartRequest& queued) {
        return asksAbout(query, queued) && queued.valid();
    });
}

const Transaction* TransactionService::_storedResultFor(const TransactionStatusRequest& request,
                                                        bool* stillPending) const
{
    // Until the stored transactions are back, "not found" could be a lie about a booked payment.
    *stillPending = !isLoaded() || _isQueued(request);
    if (*stillPending)
        return nullptr;
    const Transaction* pending = _records.pending();
    *stillPending = pending && pending->valid() && asksAbout(request, pending->startRequest);
    if (*stillPending)
        return nullptr;
    const Transaction* found = _records.newestFinished(request.id, [&request](const Transaction& transaction) {
        return asksAbout(request, transaction.startRequest);
    });
    // A transaction that could not start (a faulty terminal copy) has its result all the same.
    if (!found)
        return nullptr;
    // A result that is not on disk yet could still be lost; the POS asks again shortly.
    *stillPending = !_records.isStored(found->transactionId);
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
            request, 0, _texts.text(&AppLocalizations::transactionServiceTransactionNotFound).toStdString());
    TransactionStatusResponse answer = found->finalStatusResponse->withNewStatusRequest(request);
    // The stored result already answers this id: no need to rewrite the whole file.
    if (found->finalStatusResponse->id == request.id)
        return answer;
    _records.setFinalResult(found->transactionId, answer, false);
    _records.save();
    return answer;
}

std::string TransactionService::transactionStatusAnswer(const TransactionStatusRequest& request)
{
    bool stillPending = false;
    const Transaction* found = _storedResultFor(request, &stillPending);
    if (!found || found->finalStatusResponse->id != request.id)
        return queryTransactionStatus(request).toJson().dump();
    return _records.finalAnswerText(*found);
}

TransactionStartResponse TransactionService::queueTestTransaction(const std::string& deviceId, std::int64_t price)
{
    const std::optional<Device> device = getDeviceWith(deviceId);
    const std::int64_t cashPoint =
        device && std::holds_alternative<EcTerminal>(*device) ? std::get<EcTerminal>(*device).kasseNr : 1;
    // An unknown device is refused there, with the message the POS would get.
    return _queue(TransactionStartRequest::fromJson(Json{{"id", _uuid.v1().toStdString()},
                                                         {"terminalId", deviceId},
                                                         {"price", price},
                                                         {"type", "payment"},
                                                         {"cashPoint", cashPoint}}),
                  StartRequestValidator::Origin::window);
}
