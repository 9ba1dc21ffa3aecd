#pragma once

// What the transaction queue is doing. One value, so that no two jobs can seem to run at once.
enum class TransactionQueueState
{
    // Nothing runs: the next queued request may start.
    idle,
    // A transaction is made and stored before its device is started.
    starting,
    // easyZVT works on the pending card transaction.
    cardJob,
    // The CashGuard device is asked whether it is available and told the balance due.
    cashStarting,
    // The CashGuard device collects the pending cash transaction; its status is polled.
    cashCollecting,
    // easyZVT is active without a job of the queue (started from its page, or active when the queue began).
    easyzvtBusy,
};
