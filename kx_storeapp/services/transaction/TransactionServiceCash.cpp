// The cash path of the transaction queue: availability, balance due, then the device's status until
// the payment has ended; or, in simulation mode, alternating success and failure.

#include "services/transaction/TransactionService.h"
#include "services/transaction/TransactionServiceLog.h"

#include "kx_json/kx_json.h"
#include "kx_storage_repository/KxStorageRepository.h"
#include "services/cashguard/CashGuardService.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

namespace {
bool simulationMode(KxStorageRepository& storage)
{
    return storage.initAndGet(settings::cashGuardSimulation);
}
} // namespace

QCoro::Task<> TransactionService::_startCashGuardProcessing(CashGuardDevice device, Transaction transaction)
{
    if (_cgProcessing) {
        qCDebug(lcTransactions) << "_startCashGuardProcessing(): already processing a transaction";
        co_return;
    }
    _cgProcessing = true;
    QPointer<TransactionService> self(this);
    const bool simulation = simulationMode(_settings);

    QCoro::Task<QString> gettingPassword = _cashGuard.getPassword();
    QString password = co_await gettingPassword;
    QCoro::Task<CashGuardAvailability> asking = _cashGuard.requestDeviceAvailability(device, password);
    const CashGuardAvailability availability = co_await asking;
    if (!self)
        co_return;

    if (availability == CashGuardAvailability::available || simulation) {
        bool started = true;
        if (!simulation) {
            QCoro::Task<QString> gettingAgain = _cashGuard.getPassword();
            password = co_await gettingAgain;
            const std::int64_t amount = transaction.startRequest.type == TransactionType::refund
                                            ? -transaction.startRequest.price
                                            : transaction.startRequest.price;
            QCoro::Task<bool> requesting =
                _cashGuard.requestBalanceDueCG(device, password, transaction.transactionId, amount);
            started = co_await requesting;
            if (!self)
                co_return;
            qCDebug(lcTransactions).noquote() << QStringLiteral("_startCashGuardProcessing(): requestBalanceDueCG() returned ") +
                                             (started ? QStringLiteral("true") : QStringLiteral("false"));
        }
        if (started)
            QTimer::singleShot(_timings.cashFirstPoll, this, [this] { _processPendingCashGuardTransaction(); });
        else
            _finalizePendingCashGuardTransaction(transaction, false, QStringLiteral("Payment process could not be started."));
        co_return;
    }
    QString message = QStringLiteral("CashGuard device is not available for unknown reason.");
    if (availability == CashGuardAvailability::serverOffline)
        message = QStringLiteral("CashGuard Server is offline.");
    else if (availability == CashGuardAvailability::unavailable)
        message = QStringLiteral("CashGuard device is unavailable or busy.");
    _finalizePendingCashGuardTransaction(transaction, false, message);
}

QCoro::Task<> TransactionService::_processPendingCashGuardTransaction()
{
    const Transaction pending = pendingTransaction();
    if (!pending.valid() || !_cgProcessing || !pending.cashGuardDevice)
        co_return;
    if (simulationMode(_settings)) {
        _finalizePendingCashGuardTransaction(pending, _cgSimSuccess,
                                             QStringLiteral("CashGuard processing error (simulation mode)."));
        _cgSimSuccess = !_cgSimSuccess;
        co_return;
    }
    QPointer<TransactionService> self(this);
    QCoro::Task<QString> gettingPassword = _cashGuard.getPassword();
    const QString password = co_await gettingPassword;
    QCoro::Task<CashGuardDeviceStatusData> asking = _cashGuard.requestDeviceStatus(*pending.cashGuardDevice, password);
    const CashGuardDeviceStatusData status = co_await asking;
    if (!self)
        co_return;
    switch (status.status()) {
    case CashGuardDeviceStatus::paymentOngoing:
        QTimer::singleShot(_timings.cashPoll, this, [this] { _processPendingCashGuardTransaction(); });
        break;
    case CashGuardDeviceStatus::deviceReady:
    case CashGuardDeviceStatus::paymentSuccess:
        _finalizePendingCashGuardTransaction(pending, true);
        break;
    default:
        _finalizePendingCashGuardTransaction(
            pending, false, QStringLiteral("CashGuard processing error: ") + QString::fromStdString(status.toString()));
        break;
    }
}

void TransactionService::_finalizePendingCashGuardTransaction(const Transaction& transaction, bool success,
                                                              const QString& errorMessage)
{
    qCDebug(lcTransactions).noquote() << QStringLiteral("_finalizePendingCashGuardTransaction(): success=") +
                                     (success ? QStringLiteral("true")
                                              : QStringLiteral("false, errorMessage=") + errorMessage);
    const std::int64_t receipt = _generateTransactionId(_now());
    const TransactionStatusRequest internal = _internalStatusRequest(transaction);
    TransactionStatusResponse result = success ? TransactionStatusResponse::success(internal, receipt)
                                               : TransactionStatusResponse::error(internal, receipt, errorMessage.toStdString());
    result.kasseDruck = false;
    result.canPrint = false;
    _setFinalResult(transaction.transactionId, std::move(result));
    _cgProcessing = false;
    _storageManager.save();
    emit changed();
}
