#pragma once

#include "entities/cashguard/CashGuardDevice.h"
#include "entities/terminal/EcTerminal.h"
#include "entities/transaction/Transaction.h"
#include "entities/transaction/TransactionStartResponse.h"
#include "entities/transaction/TransactionStatusRequest.h"
#include "kx_easyzvt/easyzvt_activity_aware.h"
#include "managers/ElementStorageManager.h"
#include "services/transaction/CardJobRunner.h"
#include "services/transaction/CashJobRunner.h"
#include "services/transaction/StartRequestValidator.h"
#include "services/transaction/TransactionQueueState.h"
#include "services/transaction/TransactionRecords.h"
#include "services/transaction/TransactionTexts.h"

#include <QObject>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class CashGuardService;
class EcTerminalService;
class KxEasyzvt;
class KxStorageRepository;
class KxUuid;

// Turns the POS's start requests into transactions and runs them one at a time: card transactions on
// easyZVT, cash transactions on a CashGuard device. The records keep every transaction with its final
// result in "transactions.json"; the queue answers status queries from them.
class TransactionService : public QObject, public KxEasyzvtActivityAware
{
    Q_OBJECT
public:
    using Device = TransactionDevice;
    using TextSource = TransactionTexts::Source;
    using Clock = std::function<QDateTime()>;
    using SharedTransaction = TransactionRecords::SharedTransaction;
    using TransactionList = TransactionRecords::TransactionList;

    // The queue's pauses; tests shorten them.
    struct Timings
    {
        std::chrono::milliseconds queuePass{1500};
        std::chrono::milliseconds cashFirstPoll{2000};
        std::chrono::milliseconds cashPoll{200};
        // A cash payment without one valid status answer for this long ends as of unknown outcome.
        std::chrono::milliseconds cashNoAnswerLimit{60'000};
        // A new transaction that cannot be stored for this long ends before any device is touched.
        std::chrono::milliseconds storeLimit{30'000};
        std::chrono::milliseconds saveRetry{1000};
        // A save that meets the list file's running write.
        std::chrono::milliseconds writeMutexRetry{200};

        // The defaults, but for a positive KX_CASH_NO_ANSWER_LIMIT_MS in the environment, which sets the cash
        // limit: tests of the whole program play a minute without an answer in seconds.
        static Timings fromEnvironment();
    };

    struct Collaborators
    {
        KxEasyzvt& easyzvt;
        EcTerminalService& terminals;
        CashGuardService& cashGuard;
        KxUuid& uuid;
        KxStorageRepository& storage;
        TextSource texts;
        QString documentsFolder;
        Timings timings = {};
        // Local time: creation times and the receipt numbers of cash transactions.
        Clock now = [] { return QDateTime::currentDateTime(); };
    };

    explicit TransactionService(Collaborators collaborators, QObject* parent = nullptr);
    ~TransactionService() override;

    TransactionStartResponse queueNewTransaction(TransactionStartRequest request);
    TransactionStatusResponse queryTransactionStatus(const TransactionStatusRequest& request);
    // The same answer as JSON text, as the POS receives it.
    std::string transactionStatusAnswer(const TransactionStatusRequest& request);
    // A payment over `price` on the device, started from the window; refused as a POS start would be.
    TransactionStartResponse queueTestTransaction(const std::string& deviceId, std::int64_t price = 9);

    Transaction findTransaction(const std::string& id) const;
    TransactionStartRequest findQueuedStartRequest(const std::string& id) const;
    bool hasDeviceWith(const std::string& id) const { return _validator.hasDevice(id); }
    std::optional<Device> getDeviceWith(const std::string& id) const { return _validator.device(id); }

    Transaction pendingTransaction() const;
    bool hasPendingTransaction() const { return pendingTransaction().valid(); }
    bool hasQueuedRequests() const { return !_requestQueue.empty(); }
    // The one transaction, or null.
    SharedTransaction transaction(const std::string& transactionId) const
    {
        return _records.transaction(transactionId);
    }
    // Grows whenever a transaction joins the list or the list is read anew. A result set on a transaction
    // that is already listed leaves it as it is and is told by transactionChanged, so a view of the list
    // redraws that one entry instead of taking in the whole list.
    std::uint64_t listRevision() const { return _records.listRevision(); }
    TransactionList ezTransactions() const;
    TransactionList cgTransactions() const;
    // The transactions that match, in the queue's order.
    TransactionList transactionsWhere(const std::function<bool(const Transaction&)>& matches) const
    {
        return _records.where(matches);
    }
    TransactionQueueState state() const { return _state; }
    // A transaction is being set up: made and stored, or its cash device asked and told the amount.
    bool processingMutex() const
    {
        return _state == TransactionQueueState::starting || _state == TransactionQueueState::cashStarting;
    }
    // The queue is setting up a job, runs a card payment, or holds a start for a payment terminal: easyZVT
    // belongs to the queue until its job has ended.
    bool cardJobUnderway() const;
    bool isLoaded() const { return _records.isLoaded(); }
    // "transactions.json" cannot be written at the moment; where it lies.
    bool storageFailing() const { return _records.storageFailing(); }
    QString storageFolder() const;

    void easyzvtBecameActive() override;
    void easyzvtBecameInactive() override;

    ElementStorageManagerBase& storage() { return _records.storage(); }

    // Receipt numbers of cash transactions: the local time's digits yyyyMMddHHmmss as one number.
    static std::int64_t _generateTransactionId(const QDateTime& at) { return CashJobRunner::receiptNumber(at); }

signals:
    void changed();
    // One listed transaction got its result (or the POS's id in it); changed follows.
    void transactionChanged(const std::string& transactionId);

private:
    TransactionStartResponse _queue(TransactionStartRequest request, StartRequestValidator::Origin origin);
    bool _isQueued(const TransactionStatusRequest& query) const;
    // The finished transaction whose stored result answers a status request, or none while the
    // request is queued or running, unknown, or its result not yet on disk.
    const Transaction* _storedResultFor(const TransactionStatusRequest& request, bool* stillPending) const;
    void _firstLoadFinished();
    void _cashJobEnded();
    void _easyzvtWatchCancelled();
    // Idle, or easyZVT's own job when easyZVT is active: the queue waits for its end.
    void _becomeIdle();

    QCoro::Task<> _queueProcessNext();

    KxEasyzvt& _easyzvt;
    KxUuid& _uuid;
    TransactionTexts _texts;
    Timings _timings;
    Clock _now;

    TransactionQueueState _state = TransactionQueueState::idle;
    std::deque<TransactionStartRequest> _requestQueue;
    TransactionRecords _records;
    StartRequestValidator _validator;
    CardJobRunner _card;
    CashJobRunner _cash;
};
