// The cash path of the transaction queue: availability, balance due, then the device's status until
// the payment has ended; or, in simulation mode, alternating success and failure.

#include "services/transaction/TransactionService.h"
#include "services/transaction/TransactionServiceLog.h"

#include "async/Guarded.h"
#include "kx_json/kx_json.h"
#include "kx_storage_repository/KxStorageRepository.h"
#include "services/cashguard/CashGuardService.h"

#include <QLoggingCategory>
#include <QTimer>

namespace {
bool simulationMode(KxStorageRepository& storage)
{
    return storage.initAndGet(settings::cashGuardSimulation);
}
} // namespace

using kx::async::guarded;

// Device and transaction are taken by value because the coroutine outlives its caller's statement
// once it suspends; references could dangle by then. An empty optional from a guarded call ends
// the coroutine at once, before it touches a member again.
QCoro::Task<> TransactionService::_startCashGuardProcessing(CashGuardDevice device, Transaction transaction)
{
    if (_cgProcessing) {
        qCDebug(lcTransactions) << "_startCashGuardProcessing(): already processing a transaction";
        co_return;
    }
    // Set before the first co_await, so a second call that comes in while this one is suspended
    // turns back above. _finalizePendingCashGuardTransaction() clears it.
    _cgProcessing = true;
    // Read once, so that both checks below agree even if the setting changes during the waits.
    const bool simulation = simulationMode(_settings);

    auto gettingPassword = guarded(this, _cashGuard.getPassword());
    std::optional<QString> password = co_await gettingPassword;
    if (!password)
        co_return;
    auto asking = guarded(this, _cashGuard.requestDeviceAvailability(device, *password));
    const std::optional<CashGuardAvailability> answered = co_await asking;
    if (!answered)
        co_return;
    const CashGuardAvailability availability = *answered;

    // In simulation the device is still asked, but its answer does not matter and no balance is
    // requested from it.
    if (availability == CashGuardAvailability::available || simulation) {
        bool started = true;
        if (!simulation) {
            auto gettingAgain = guarded(this, _cashGuard.getPassword());
            password = co_await gettingAgain;
            if (!password)
                co_return;
            // The sign tells the device the direction: a price of 250 is sent as 250 for a payment
            // and as -250 for a refund.
            const std::int64_t amount = transaction.startRequest.type == TransactionType::refund
                                            ? -transaction.startRequest.price
                                            : transaction.startRequest.price;
            auto requesting =
                guarded(this, _cashGuard.requestBalanceDueCG(device, *password, transaction.transactionId, amount));
            const std::optional<bool> accepted = co_await requesting;
            if (!accepted)
                co_return;
            started = *accepted;
            qCDebug(lcTransactions).noquote() << QStringLiteral("_startCashGuardProcessing(): requestBalanceDueCG() returned ") +
                                             (started ? QStringLiteral("true") : QStringLiteral("false"));
        }
        // An accepted request only means that the payment has begun; its outcome comes from
        // polling. With `this` as context the timer does not fire once the service is destroyed.
        if (started)
            QTimer::singleShot(_timings.cashFirstPoll, this, [this] { _processPendingCashGuardTransaction(); });
        else
            _finalizePendingCashGuardTransaction(transaction, false, QStringLiteral("Payment process could not be started."));
        co_return;
    }
    // Reached only outside simulation. This text stays for each answer that is neither
    // serverOffline nor unavailable.
    QString message = QStringLiteral("CashGuard device is not available for unknown reason.");
    if (availability == CashGuardAvailability::serverOffline)
        message = QStringLiteral("CashGuard Server is offline.");
    else if (availability == CashGuardAvailability::unavailable)
        message = QStringLiteral("CashGuard device is unavailable or busy.");
    _finalizePendingCashGuardTransaction(transaction, false, message);
}

// One poll. It looks up the pending transaction itself and ends the chain when there is none, when
// it is not a cash transaction, or when no cash processing is under way. The next poll is
// scheduled only after an answer, so polls of one payment do not overlap: by default the first
// comes after 2000 ms, each further one 200 ms after the last answer.
QCoro::Task<> TransactionService::_processPendingCashGuardTransaction()
{
    const Transaction pending = pendingTransaction();
    if (!pending.valid() || !_cgProcessing || !pending.cashGuardDevice)
        co_return;
    if (simulationMode(_settings)) {
        // The flag starts as true, so the first simulated payment succeeds, the second fails, the
        // third succeeds. The message is passed each time but used only on failure.
        _finalizePendingCashGuardTransaction(pending, _cgSimSuccess,
                                             QStringLiteral("CashGuard processing error (simulation mode)."));
        _cgSimSuccess = !_cgSimSuccess;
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
    switch (status.status()) {
    case CashGuardDeviceStatus::paymentOngoing:
        QTimer::singleShot(_timings.cashPoll, this, [this] { _processPendingCashGuardTransaction(); });
        break;
    // A device that reports ready counts as paid, just like paymentSuccess.
    case CashGuardDeviceStatus::deviceReady:
    case CashGuardDeviceStatus::paymentSuccess:
        _finalizePendingCashGuardTransaction(pending, true);
        break;
    // Any other status ends the payment as failed, with the status text in the message; it is not
    // polled again.
    default:
        _finalizePendingCashGuardTransaction(
            pending, false, QStringLiteral("CashGuard processing error: ") + QString::fromStdString(status.toString()));
        break;
    }
}

// The common end of a cash transaction, reached from a failed start as well as from a poll.
void TransactionService::_finalizePendingCashGuardTransaction(const Transaction& transaction, bool success,
                                                              const QString& errorMessage)
{
    qCDebug(lcTransactions).noquote() << QStringLiteral("_finalizePendingCashGuardTransaction(): success=") +
                                     (success ? QStringLiteral("true")
                                              : QStringLiteral("false, errorMessage=") + errorMessage);
    // Failures get a number too. At 09:05:07 on 14 March 2025 it is 20250314090507, which needs 64
    // bits.
    const std::int64_t receipt = _generateTransactionId(_now());
    const TransactionStatusRequest internal = _internalStatusRequest(transaction);
    TransactionStatusResponse result = success ? TransactionStatusResponse::success(internal, receipt)
                                               : TransactionStatusResponse::error(internal, receipt, errorMessage.toStdString());
    result.kasseDruck = false;
    result.canPrint = false;
    // The result is set before the save, so that the save can include it, and the flag is cleared
    // before changed() goes out, so that listeners already find the cash path free.
    _setFinalResult(transaction.transactionId, std::move(result));
    _cgProcessing = false;
    _storageManager.save();
    emit changed();
}
