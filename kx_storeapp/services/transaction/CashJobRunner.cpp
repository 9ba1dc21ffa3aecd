/*
 * Carries one cash payment or refund from the first question to the device up to a stored final
 * result. start() sends the amount and schedules the first poll, while resume() schedules one for
 * a transaction that was already running; _poll() then either schedules the next poll or ends the
 * transaction. The records own the transaction; the runner itself keeps only the id it polls, the
 * time of the last valid answer and whether a resumed job still has to be recognised. A result is
 * set, then saved, then announced with ended(), so a listener finds it in the records.
 */
#include "services/transaction/CashJobRunner.h"
#include "services/transaction/TransactionServiceLog.h"

#include "async/Guarded.h"
#include "kx_storage_repository/KxStorageRepository.h"
#include "l10n/AppLocalizations.h"
#include "services/cashguard/CashGuardService.h"
#include "services/transaction/TransactionRecords.h"
#include "services/transaction/TransactionTexts.h"

#include <QLoggingCategory>
#include <QTimer>

using kx::async::guarded;
using namespace Qt::Literals::StringLiterals;

namespace {
bool simulationMode(KxStorageRepository& storage)
{
    return storage.initAndGet(settings::cashGuardSimulation);
}
} // namespace

CashJobRunner::CashJobRunner(CashGuardService& cashGuard, KxStorageRepository& settings, TransactionRecords& records,
                             const TransactionTexts& texts, Timings timings, Clock now, QObject* parent)
    : QObject(parent), _cashGuard(cashGuard), _settings(settings), _records(records), _texts(texts), _timings(timings),
      _now(std::move(now))
{
}

void CashJobRunner::_beginJob(const std::string& transactionId)
{
    _jobId = transactionId;
    _answerMissing = false;
    // Silence is measured from here until the first valid answer, so a new job does not inherit
    // the age of the previous job's last answer. The steady clock keeps changes of the wall clock
    // out of it.
    _lastValidAnswer = std::chrono::steady_clock::now();
}

void CashJobRunner::resume(Transaction transaction, QString cancelMessage)
{
    _beginJob(transaction.transactionId);
    _resuming = true;
    _cancelMessage = std::move(cancelMessage);
    // Even with no delay the poll goes through the event loop, so resume() returns before ended()
    // can be emitted.
    _pollLater(std::chrono::milliseconds(0), transaction.transactionId);
}

// Needs a status whose response is set, which _poll() checks first. With "A1" pending, an ongoing
// payment named "A1" or not named at all keeps the polling going, and one named "A2" cancels "A1".
// A finished payment counts only when it names "A1". False means the final result is already
// stored and ended() was emitted, so the caller must not poll again.
bool CashJobRunner::_resumeWith(const Transaction& pending, const CashGuardDeviceStatusData& status)
{
    const CashGuardDeviceStatusResponse& response = *status.response;
    // A server that names the payment it handles tells whether it is this one; one that names none is
    // taken at its word that a payment runs.
    const bool named = !response.tID.empty();
    const bool ours = response.tID == pending.transactionId;
    switch (status.status()) {
    case CashGuardDeviceStatus::paymentOngoing:
        if (!named || ours) {
            qCDebug(lcTransactions).noquote() << u"resume(): the device still collects transaction "_s +
                                                     QString::fromStdString(pending.transactionId);
            // From here on the ordinary rules of _poll() apply, under which a ready device means
            // success. That reading holds only once the payment has been seen running.
            _resuming = false;
            return true;
        }
        break;
    case CashGuardDeviceStatus::paymentSuccess:
    case CashGuardDeviceStatus::paymentFail:
        if (ours) {
            finish(pending, status.status() == CashGuardDeviceStatus::paymentSuccess,
                   QStringLiteral("CashGuard processing error: ") + QString::fromStdString(status.toString()));
            return false;
        }
        break;
    default:
        break;
    }
    qCDebug(lcTransactions).noquote()
        << u"_storageDidLoad(): the device has no payment of the pending transaction ("_s +
               QString::fromStdString(status.toString()) + u"). Cancelling it."_s;
    _cancelResumed(pending);
    return false;
}

void CashJobRunner::_cancelResumed(const Transaction& pending)
{
    _resuming = false;
    const TransactionStatusRequest internal = TransactionRecords::internalStatusRequest(pending);
    // The -1 goes where finish() passes a receipt number made from the time, so a cancelled job
    // gets no such number.
    _records.setFinalResult(pending.transactionId,
                            TransactionStatusResponse::error(internal, -1, _cancelMessage.toStdString()));
    _records.save();
    emit ended();
}

QCoro::Task<bool> CashJobRunner::start(CashGuardDevice device, Transaction transaction)
{
    // Read once before the first suspension, so both uses below agree even if the setting changes
    // while the device is being asked.
    const bool simulation = simulationMode(_settings);

    auto gettingPassword = guarded(this, _cashGuard.getPassword());
    std::optional<QString> password = co_await gettingPassword;
    // An empty optional from guarded() means the runner is gone, so the coroutine must leave
    // without touching a member. The same holds after each guarded wait below.
    if (!password)
        co_return false;
    auto asking = guarded(this, _cashGuard.requestDeviceAvailability(device, *password));
    const std::optional<CashGuardAvailability> answered = co_await asking;
    if (!answered)
        co_return false;
    const CashGuardAvailability availability = *answered;

    if (availability == CashGuardAvailability::available || simulation) {
        bool started = true;
        if (!simulation) {
            auto gettingAgain = guarded(this, _cashGuard.getPassword());
            password = co_await gettingAgain;
            if (!password)
                co_return false;
            // The cash server gets a refund as a negative amount: a refund of 450 cents is sent as
            // -450, a payment of 450 as 450.
            const std::int64_t amount = transaction.startRequest.type == TransactionType::refund
                                            ? -transaction.startRequest.price
                                            : transaction.startRequest.price;
            auto requesting =
                guarded(this, _cashGuard.requestBalanceDueCG(device, *password, transaction.transactionId, amount));
            const std::optional<bool> accepted = co_await requesting;
            if (!accepted)
                co_return false;
            started = *accepted;
            qCDebug(lcTransactions).noquote()
                << QStringLiteral("_startCashGuardProcessing(): requestBalanceDueCG() returned ") +
                       (started ? QStringLiteral("true") : QStringLiteral("false"));
        }
        if (!started) {
            // finish() emits ended() before false is returned, so the caller must be ready for the
            // signal while it still waits for start().
            finish(transaction, false, QStringLiteral("Payment process could not be started."));
            co_return false;
        }
        // The job begins only after the device has accepted the amount, so time spent on the
        // requests above does not count as silence.
        _beginJob(transaction.transactionId);
        _resuming = false;
        _pollLater(_timings.firstPoll, transaction.transactionId);
        co_return true;
    }
    QString message = QStringLiteral("CashGuard device is not available for unknown reason.");
    if (availability == CashGuardAvailability::serverOffline)
        message = QStringLiteral("CashGuard Server is offline.");
    else if (availability == CashGuardAvailability::unavailable)
        message = QStringLiteral("CashGuard device is unavailable or busy.");
    finish(transaction, false, message);
    co_return false;
}

void CashJobRunner::_pollLater(std::chrono::milliseconds delay, const std::string& transactionId)
{
    // With the runner as context object the timer is dropped when the runner is destroyed. The id
    // is captured by value because the caller's string may be gone by then.
    QTimer::singleShot(delay, this, [this, transactionId] { _poll(transactionId); });
}

QCoro::Task<> CashJobRunner::_poll(std::string transactionId)
{
    // Polls only while its transaction is the pending one: a finished one has nothing left to ask.
    const Transaction* current = _records.pending();
    // The device is checked here because the status request below dereferences it.
    if (!current || current->transactionId != transactionId || !current->valid() || !current->cashGuardDevice) {
        // Ended elsewhere (cancelled, or gone with its list): the queue must not wait for it for ever.
        if (transactionId == _jobId) {
            // finish() clears the id as well, so a poll that arrives after it finds no match and
            // does not emit ended() a second time.
            _jobId.clear();
            emit ended();
        }
        co_return;
    }
    // A copy, because the records may change while the coroutine is suspended and the pointer
    // could then dangle.
    const Transaction pending = *current;
    // Must come before the ordinary simulation branch, which would give a resumed payment a
    // simulated outcome instead of cancelling it.
    if (_resuming && simulationMode(_settings)) {
        // A simulated payment has no device that could still be collecting it.
        _cancelResumed(pending);
        co_return;
    }
    if (simulationMode(_settings)) {
        finish(pending, _simulationSucceeds, QStringLiteral("CashGuard processing error (simulation mode)."));
        // Flipped once per simulated job, so a new runner gives success, failure, success and so
        // on.
        _simulationSucceeds = !_simulationSucceeds;
        co_return;
    }
    auto gettingPassword = guarded(this, _cashGuard.getPassword());
    const std::optional<QString> password = co_await gettingPassword;
    if (!password)
        co_return;
    auto asking = guarded(this, _cashGuard.requestDeviceStatus(*pending.cashGuardDevice, *password));
    const std::optional<CashGuardDeviceStatusData> answered = co_await asking;
    if (!answered)
        co_return;
    const CashGuardDeviceStatusData& status = *answered;
    const bool valid = status.response && status.response->externalStatus != CashGuardDeviceExternalStatus::unknown;
    if (!valid) {
        // A hiccup of the server or the network says nothing about the money: ask again, until the silence
        // itself is the answer.
        const auto silence = std::chrono::steady_clock::now() - _lastValidAnswer;
        // With the default limit of 60000 ms, a silence of 59900 ms leads to another poll and one
        // of 60000 ms ends the transaction as of unknown outcome. One valid answer in between
        // starts the count again.
        if (silence < _timings.noAnswerLimit) {
            // Once per spell of silence, not for every poll of it.
            if (!_answerMissing)
                qCDebug(lcTransactions).noquote()
                    << u"_processPendingCashGuardTransaction(): no valid status answer ("_s +
                           QString::fromStdString(status.toString()) + u"); asking again"_s;
            _answerMissing = true;
            _pollLater(_timings.poll, transactionId);
            co_return;
        }
        qCWarning(lcTransactions).noquote()
            << QStringLiteral("_processPendingCashGuardTransaction(): no valid status answer for %1 s; the outcome "
                              "is unknown")
                   .arg(std::chrono::duration_cast<std::chrono::seconds>(silence).count());
        finish(pending, false, _texts.text(&AppLocalizations::transactionServiceCashOutcomeUnknown));
        co_return;
    }
    _lastValidAnswer = std::chrono::steady_clock::now();
    if (_answerMissing)
        qCDebug(lcTransactions) << "_processPendingCashGuardTransaction(): the device answers again";
    _answerMissing = false;
    if (_resuming) {
        if (_resumeWith(pending, status))
            _pollLater(_timings.poll, transactionId);
        co_return;
    }
    switch (status.status()) {
    case CashGuardDeviceStatus::paymentOngoing:
        _pollLater(_timings.poll, transactionId);
        break;
    // A device that is ready again counts as paid: its payment was accepted in start() or seen
    // running in _resumeWith(), and is now over.
    case CashGuardDeviceStatus::deviceReady:
    case CashGuardDeviceStatus::paymentSuccess:
        finish(pending, true);
        break;
    // Only missing or unknown answers are retried; another valid status ends the transaction as
    // failed at once.
    default:
        finish(pending, false,
               QStringLiteral("CashGuard processing error: ") + QString::fromStdString(status.toString()));
        break;
    }
}

void CashJobRunner::finish(const Transaction& transaction, bool success, const QString& errorMessage)
{
    // Cleared before ended() is emitted, since a listener may begin the next job at once and its
    // id must survive. The comparison leaves the polled job alone when another transaction is
    // finished.
    if (transaction.transactionId == _jobId)
        _jobId.clear();
    qCDebug(lcTransactions).noquote() << QStringLiteral("_finalizePendingCashGuardTransaction(): success=") +
                                             (success ? QStringLiteral("true")
                                                      : QStringLiteral("false, errorMessage=") + errorMessage);
    const std::int64_t receipt = receiptNumber(_now());
    const TransactionStatusRequest internal = TransactionRecords::internalStatusRequest(transaction);
    TransactionStatusResponse result =
        success ? TransactionStatusResponse::success(internal, receipt)
                : TransactionStatusResponse::error(internal, receipt, errorMessage.toStdString());
    result.kasseDruck = false;
    result.canPrint = false;
    _records.setFinalResult(transaction.transactionId, std::move(result));
    _records.save();
    emit ended();
}

std::int64_t CashJobRunner::receiptNumber(const QDateTime& at)
{
    // 14:07:09 on 5 March 2031 gives 20310305140709. Such a number needs 64 bits, and an invalid
    // time gives 0.
    return at.toString(QStringLiteral("yyyyMMddHHmmss")).toLongLong();
}
