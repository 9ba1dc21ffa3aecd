#pragma once

#include "terminal/EcTerminal.h"
#include "transaction/Transaction.h"
#include "transaction/TransactionStartRequest.h"

class KxEasyzvt;
class TransactionRecords;

// The card path of the queue: the job goes to easyZVT through its registry values, and its outputs
// become the transaction's final result once easyZVT has ended the job.
class CardJobRunner
{
public:
    CardJobRunner(KxEasyzvt& easyzvt, TransactionRecords& records);

    // Writes the request's job into easyZVT's inputs and starts easyZVT.
    void start(const EcTerminal& terminal, const TransactionStartRequest& request);
    // easyZVT has ended the job of the pending card transaction: its outputs become the final result.
    void finish(const Transaction& pending);

private:
    KxEasyzvt& _easyzvt;
    TransactionRecords& _records;
};
