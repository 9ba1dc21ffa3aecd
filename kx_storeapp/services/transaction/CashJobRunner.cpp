#include "services/transaction/CashJobRunner.h"
#include "services/transaction/TransactionServiceLog.h"

#include "async/Guarded.h"
#include "kx_storage_repository/KxStorageRepository.h"
#include "services/cashguard/CashGuardService.h"
#include "services/transaction/TransactionRecords.h"

#include <QLoggingCategory>
#include <QTimer>

using kx::async::guarded;

namespace {
bool simulationMode(KxStorageRepository& storage)
{
    return storage.initAndGet(settings::cashGuardSimulation);
}
} // namespace

CashJobRunner::CashJobRunner(CashGuardService& cashGuard, KxStorageRepository& settings, TransactionRecords& records,
                             Timings timings, Clock now, QObject* parent)
    : QObject(parent), _cashGuard(cashGuard), _settings(settings), _records(records), _timings(timings),
      _now(std::move(now))
{
}

QCoro::Task<bool> CashJobRunner::start(CashGuardDevice device, Transaction transaction)
{
    const bool simulation = simulationMode(_settings);

    auto gettingPassword = guarded(this, _cashGuard.getPassword());
    std::optional<QString> password = co_await gettingPassword;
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
            finish(transaction, false, QStringLiteral("Payment process could not be started."));
            co_return false;
        }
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
    QTimer::singleShot(delay, this, [this, transactionId] { _poll(transactionId); });
}

QCoro::Task<> CashJobRunner::_poll(std::string transactionId)
{
    // Polls only while its transaction is the pending one: a finished one has nothing left to ask.
    const Transaction* current = _records.pending();
    if (!current || current->transactionId != transactionId || !current->valid() || !current->cashGuardDevice)
        co_return;
    const Transaction pending = *current;
    if (simulationMode(_settings)) {
        finish(pending, _simulationSucceeds, QStringLiteral("CashGuard processing error (simulation mode)."));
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
    switch (status.status()) {
    case CashGuardDeviceStatus::paymentOngoing:
        _pollLater(_timings.poll, transactionId);
        break;
    case CashGuardDeviceStatus::deviceReady:
    case CashGuardDeviceStatus::paymentSuccess:
        finish(pending, true);
        break;
    default:
        finish(pending, false,
               QStringLiteral("CashGuard processing error: ") + QString::fromStdString(status.toString()));
        break;
    }
}

void CashJobRunner::finish(const Transaction& transaction, bool success, const QString& errorMessage)
{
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
    return at.toString(QStringLiteral("yyyyMMddHHmmss")).toLongLong();
}
