#pragma once

#include "cashguard/CashGuardDevice.h"
#include "kx_easyzvt/easyzvt_activity_aware.h"
#include "managers/ElementStorageManager.h"
#include "services/transaction/TransactionTextCache.h"
#include "terminal/EcTerminal.h"
#include "transaction/Transaction.h"
#include "transaction/TransactionStartResponse.h"
#include "transaction/TransactionStatusRequest.h"

#include <QObject>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <variant>

class AppLocalizations;
class CashGuardService;
class EcTerminalService;
class KxEasyzvt;
class KxStorageRepository;
class KxUuid;

// Turns the POS's start requests into transactions and runs them one at a time: card transactions on
// easyZVT, cash transactions on a CashGuard device. Keeps every transaction with its final result in
// "transactions.json" and answers status queries.
class TransactionService : public QObject, public KxEasyzvtActivityAware
{
    Q_OBJECT
public:
    using Device = std::variant<EcTerminal, CashGuardDevice>;
    // The catalogue of the window's language, or nothing while no window exists.
    using TextSource = std::function<std::shared_ptr<const AppLocalizations>()>;

    using Clock = std::function<QDateTime()>;
    // Transactions are never changed in place: a change replaces the whole object, so a list handed out
    // (to the window, or to the writer of the list file on its thread) stays as it was.
    using SharedTransaction = std::shared_ptr<const Transaction>;
    using TransactionList = std::vector<SharedTransaction>;

    // The queue's pauses; tests shorten them.
    struct Timings
    {
        std::chrono::milliseconds queuePass{1500};
        std::chrono::milliseconds cashFirstPoll{2000};
        std::chrono::milliseconds cashPoll{200};
        std::chrono::milliseconds saveRetry{1000};
        // A save that meets the list file's running write.
        std::chrono::milliseconds writeMutexRetry{200};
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
    bool hasDeviceWith(const std::string& id) const;
    std::optional<Device> getDeviceWith(const std::string& id) const;

    Transaction pendingTransaction() const;
    bool hasPendingTransaction() const { return pendingTransaction().valid(); }
    bool hasQueuedRequests() const { return !_requestQueue.empty(); }
    // The one transaction, or null.
    SharedTransaction transaction(const std::string& transactionId) const;
    // Grows whenever a transaction joins the list or the list is read anew. A result set on a transaction
    // that is already listed leaves it as it is and is told by transactionChanged, so a view of the list
    // redraws that one entry instead of taking in the whole list.
    std::uint64_t listRevision() const { return _listRevision; }
    TransactionList ezTransactions() const;
    TransactionList cgTransactions() const;
    // The transactions that match, in the queue's order.
    TransactionList transactionsWhere(const std::function<bool(const Transaction&)>& matches) const;
    bool processingMutex() const { return _processingMutex; }
    // The queue is setting up a job, runs a card payment, or holds a start for a payment terminal: easyZVT
    // belongs to the queue until its job has ended.
    bool cardJobUnderway() const;
    bool isLoaded() const { return _loaded; }

    void easyzvtBecameActive() override;
    void easyzvtBecameInactive() override;

    ElementStorageManagerBase& storage() { return _storageManager; }

    // Receipt numbers of cash transactions: the local time's digits yyyyMMddHHmmss as one number.
    static std::int64_t _generateTransactionId(const QDateTime& at);

signals:
    void changed();
    // One listed transaction got its result (or the POS's id in it); changed follows.
    void transactionChanged(const std::string& transactionId);

private:
    using OrderKey = Transaction::OrderKey;

    void _replaceTransaction(Transaction transaction);
    void _setFinalResult(const std::string& transactionId, TransactionStatusResponse result, bool newOutcome = true);
    const Transaction* _pending() const;
    const Transaction* _newestFinished(const std::string& requestId) const;
    bool _isQueued(const std::string& requestId) const;
    // The finished transaction whose stored result answers a status request, or none while the
    // request is queued or running, unknown, or its result not yet on disk.
    const Transaction* _storedResultFor(const TransactionStatusRequest& request, bool* stillPending) const;
    // The status request the queue answers itself with, before the POS has asked: its id is "".
    static TransactionStatusRequest _internalStatusRequest(const Transaction& transaction);
    // The same start is already waiting in the queue or running on its device.
    bool _isQueuedOrPending(const TransactionStartRequest& request, bool onPaymentTerminal) const;
    // Saves, and retries after a failed write, until every change up to now is on disk.
    QCoro::Task<> _storeDurably();
    void _onSaveFinished(bool written);
    bool _isStored(const std::string& transactionId) const;
    void _storageDidLoad();
    QString _text(QString (AppLocalizations::*key)() const) const;

    QCoro::Task<> _queueProcessNext();
    void _processEasyZvt(const EcTerminal& terminal, const TransactionStartRequest& request);
    QCoro::Task<> _startCashGuardProcessing(CashGuardDevice device, Transaction transaction);
    QCoro::Task<> _processPendingCashGuardTransaction();
    void _finalizePendingCashGuardTransaction(const Transaction& transaction, bool success,
                                              const QString& errorMessage = {});

    KxEasyzvt& _easyzvt;
    EcTerminalService& _terminals;
    CashGuardService& _cashGuard;
    KxUuid& _uuid;
    KxStorageRepository& _settings;
    TextSource _texts;
    Timings _timings;
    Clock _now;

    std::deque<TransactionStartRequest> _requestQueue;
    std::unordered_map<std::string, SharedTransaction> _transactionsById;
    // The list in its order, newest first, sharing the objects of _transactionsById.
    std::map<OrderKey, SharedTransaction> _transactions;
    // Lookups a status query needs without walking the whole list.
    std::unordered_map<std::string, std::set<OrderKey>> _keysByRequestId;
    std::set<OrderKey> _unfinished;
    // Changes are counted so that a save can tell which of them it carried to disk. A result is
    // answered only once the change that set it is stored: a crash must never lose a result the POS
    // has already seen.
    std::uint64_t _listRevision = 0;
    std::uint64_t _changeCount = 0;
    std::uint64_t _suppliedChangeCount = 0;
    std::uint64_t _storedChangeCount = 0;
    std::unordered_map<std::string, std::uint64_t> _unstoredChanges; // transactionId -> change count
    bool _retryScheduled = false;
    bool _ezActive = false;
    bool _ezProcessing = false;
    // A finished payment's stored result is asked for many times a second while the POS polls, and its
    // answer is the same text every time. Dropped whenever the transaction changes; bounded.
    std::unordered_map<std::string, std::string> _finalAnswerTexts; // transactionId -> JSON text
    bool _cgProcessing = false;
    bool _processingMutex = false;
    bool _cgSimSuccess = true;
    bool _loaded = false;
    // What memory held when a reload after an archive began: the reload must not lose newer state.
    std::unordered_map<std::string, SharedTransaction> _beforeReload;
    // Shared with the writer's thread, which may still be saving when the service goes.
    std::shared_ptr<TransactionTextCache> _savedTexts = std::make_shared<TransactionTextCache>();
    ElementStorageManagerBase _storageManager;
};
