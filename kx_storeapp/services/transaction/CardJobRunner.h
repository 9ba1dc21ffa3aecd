#pragma once

#include "entities/terminal/EcTerminal.h"
#include "entities/transaction/CardOutputs.h"
#include "entities/transaction/Transaction.h"
#include "entities/transaction/TransactionStartRequest.h"

class KxEasyzvt;
class TransactionRecords;
class TransactionTexts;

// The card path of the queue: the job goes to easyZVT through its registry values, and its outputs
// become the transaction's final result once easyZVT has ended the job. Outputs count only when this job
// wrote them: they must differ from the ones kept before the job began.
class CardJobRunner
{
public:
    CardJobRunner(KxEasyzvt& easyzvt, TransactionRecords& records, const TransactionTexts& texts);

    // easyZVT's outputs as they stand in the registry, as a job is judged by them.
    CardOutputs currentOutputs() const;
    // Writes the transaction's job into easyZVT's inputs and gives the outputs as they then stand (some
    // inputs, "Betrag" among them, share their value with an output).
    CardOutputs prepare(const Transaction& transaction);
    // Starts easyZVT on the prepared job. False when easyZVT could not be started: the transaction then has
    // its final result.
    bool start(const Transaction& transaction);
    // easyZVT has ended the job of the pending card transaction: its final result.
    void finish(const Transaction& pending);
    // After a restart, with easyZVT no longer running: true when easyZVT left this job's result, which is
    // then the transaction's final result.
    bool finishAfterRestart(const Transaction& pending);

private:
    void _setResult(const Transaction& pending, TransactionStatusResponse result);
    TransactionStatusResponse _resultFromOutputs(const Transaction& pending) const;
    TransactionStatusResponse _error(const Transaction& pending, const QString& message) const;

    KxEasyzvt& _easyzvt;
    TransactionRecords& _records;
    const TransactionTexts& _texts;
};
