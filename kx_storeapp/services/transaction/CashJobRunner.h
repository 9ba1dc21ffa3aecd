#pragma once

#include "entities/cashguard/CashGuardDevice.h"
#include "entities/cashguard/CashGuardDeviceStatusData.h"
#include "entities/transaction/Transaction.h"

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
class TransactionTexts;

// The cash path of the queue: availability, balance due, then the device's status until the payment has
// ended; or, in simulation mode, alternating success and failure. The result goes into the records. A
// status request that fails (refused, reset, timed out, garbage, refused credentials) is asked again: only
// the device ends a payment, or a long silence, which ends it as of unknown outcome.
class CashJobRunner : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    struct Timings
    {
        std::chrono::milliseconds firstPoll{2000};
        std::chrono::milliseconds poll{200};
        // Without one valid status answer for this long, whether the customer paid is not known.
        std::chrono::milliseconds noAnswerLimit{60'000};
    };

    CashJobRunner(CashGuardService& cashGuard, KxStorageRepository& settings, TransactionRecords& records,
                  const TransactionTexts& texts, Timings timings, Clock now, QObject* parent = nullptr);

    // Asks the device and starts its payment. True when the device collects (its status is polled until
    // `ended`); false when the transaction has its final result already, or the runner is gone.
    QCoro::Task<bool> start(CashGuardDevice device, Transaction transaction);
    // A transaction that was collecting when the application stopped: while the device still collects it
    // (or a payment it does not name), polling goes on to the device's outcome; when the device has no
    // payment of it, it ends with `cancelMessage`, as a transaction the application cancelled.
    void resume(Transaction transaction, QString cancelMessage);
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
    void _beginJob(const std::string& transactionId);
    // After a restart: what the device's valid answer says of the transaction; true when polling goes on.
    bool _resumeWith(const Transaction& pending, const CashGuardDeviceStatusData& status);
    // A job taken over after a restart that no device collects: it ends as one the application cancelled.
    void _cancelResumed(const Transaction& pending);

    CashGuardService& _cashGuard;
    KxStorageRepository& _settings;
    TransactionRecords& _records;
    const TransactionTexts& _texts;
    Timings _timings;
    Clock _now;
    // The simulation's next outcome.
    bool _simulationSucceeds = true;
    // The job being polled, and when its device last answered validly.
    std::string _jobId;
    std::chrono::steady_clock::time_point _lastValidAnswer;
    bool _answerMissing = false;
    // Set while a job taken over after a restart has not been recognised on its device yet.
    bool _resuming = false;
    QString _cancelMessage;
};
