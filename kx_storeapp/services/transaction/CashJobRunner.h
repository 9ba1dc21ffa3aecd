#pragma once

#include "cashguard/CashGuardDevice.h"
#include "transaction/Transaction.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

class CashGuardService;
class KxStorageRepository;
class TransactionRecords;

// The cash path of the queue: availability, balance due, then the device's status until the payment has
// ended; or, in simulation mode, alternating success and failure. The result goes into the records.
class CashJobRunner : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    struct Timings
    {
        std::chrono::milliseconds firstPoll{2000};
        std::chrono::milliseconds poll{200};
    };

    CashJobRunner(CashGuardService& cashGuard, KxStorageRepository& settings, TransactionRecords& records,
                  Timings timings, Clock now, QObject* parent = nullptr);

    // Asks the device and starts its payment. True when the device collects (its status is polled until
    // `ended`); false when the transaction has its final result already, or the runner is gone.
    QCoro::Task<bool> start(CashGuardDevice device, Transaction transaction);
    // Ends the transaction with its final result.
    void finish(const Transaction& transaction, bool success, const QString& errorMessage = {});

    // Receipt numbers of cash transactions: the local time's digits yyyyMMddHHmmss as one number.
    static std::int64_t receiptNumber(const QDateTime& at);

signals:
    // A transaction of this runner got its final result.
    void ended();

private:
    QCoro::Task<> _poll(std::string transactionId);
    void _pollLater(std::chrono::milliseconds delay, const std::string& transactionId);

    CashGuardService& _cashGuard;
    KxStorageRepository& _settings;
    TransactionRecords& _records;
    Timings _timings;
    Clock _now;
    // The simulation's next outcome.
    bool _simulationSucceeds = true;
};
