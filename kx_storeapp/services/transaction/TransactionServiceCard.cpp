// The card path of the transaction queue: the job goes to easyZVT through its registry values, and
// its outputs become the transaction's final result when easyZVT is no longer active.

#include "services/transaction/TransactionService.h"
#include "services/transaction/TransactionServiceLog.h"

#include "kx_easyzvt/easyzvt.h"
#include "kx_json/kx_json.h"

#include <QLoggingCategory>

using kx::easyzvt::EasyZvtFunktion;

// Fills easyZVT's input from the terminal and the request, then starts the job. Nothing is
// returned here: the outcome arrives through easyzvtBecameActive() and easyzvtBecameInactive().
// The flag is cleared first, so that a mark left by an earlier job cannot make this one look as if
// it had already run.
void TransactionService::_processEasyZvt(const EcTerminal& terminal, const TransactionStartRequest& request)
{
    _ezProcessing = false;
    // Works on a copy of the current input, so values not set below keep what they held.
    kx::easyzvt::EasyZvtRegInput input = _easyzvt.regInputCopy();
    input.kasseNr = terminal.kasseNr;
    input.com = terminal.com;
    input.comSpeed = terminal.comSpeed;
    input.comStop = terminal.comStop;
    input.ip = terminal.ip;
    input.port = terminal.port;
    input.typ = terminal.typ;
    input.passwort = terminal.password;
    input.kassedruck = terminal.kasseDruck;
    switch (request.type) {
    case TransactionType::payment:
        input.funktion = EasyZvtFunktion::Zahlung;
        input.betrag = request.price;
        break;
    case TransactionType::refund:
        // A refund carries its amount twice and names the receipt it cancels: for receipt 812,
        // request.transactionId is 812 and goes into stornoBelegNr.
        input.funktion = EasyZvtFunktion::StornoEC;
        input.betrag = request.price;
        input.stornoBetrag = request.price;
        input.stornoBelegNr = request.transactionId;
        break;
    case TransactionType::reprint:
        input.funktion = EasyZvtFunktion::Druckwiederholung;
        break;
    case TransactionType::unknown:
        break;
    }
    _easyzvt.updateRegInput(input);
    _easyzvt.start();
}

// Asks to be told when easyZVT ends, and marks the pending card transaction as running. Without
// that mark easyzvtBecameInactive() takes no result.
void TransactionService::easyzvtBecameActive()
{
    _ezActive = true;
    _easyzvt.notifyWhenInactive();
    const Transaction pending = pendingTransaction();
    if (pending.valid() && pending.terminal) {
        qCDebug(lcTransactions) << "_ezChanged(): active and pending transaction in ZVT processing";
        _ezProcessing = true;
    }
}

void TransactionService::easyzvtBecameInactive()
{
    _ezActive = false;
    // A copy, so it stays usable after _setFinalResult() has replaced the listed object.
    const Transaction pending = pendingTransaction();
    if (pending.valid() && _ezProcessing && pending.terminal) {
        qCDebug(lcTransactions) << "_ezChanged(): not active and pending transaction has finished";
        _easyzvt.readRegOutput();
        const auto output = _easyzvt.regOutput();
        // A payment with ergebnis 0 and belegNr 812 succeeds; with ergebnis 0 and belegNr 0 it
        // fails. A reprint needs no receipt number, so ergebnis 0 is enough.
        const std::int64_t receipt = output->belegNr;
        const bool success =
            output->ergebnis == 0 && (receipt > 0 || pending.startRequest.type == TransactionType::reprint);
        const TransactionStatusRequest internal = _internalStatusRequest(pending);
        TransactionStatusResponse result = success ? TransactionStatusResponse::success(internal, receipt)
                                                   : TransactionStatusResponse::error(internal, receipt, output->ergebnisText);
        result.kasseDruck = pending.terminal->kasseDruck;
        if (result.kasseDruck) {
            result.drucktext = output->drucktext;
            result.drucktext2 = output->drucktext2;
            result.haendlerbeleg = output->haendlerbeleg;
        }
        _setFinalResult(pending.transactionId, std::move(result));
        _storageManager.save();
        emit changed();
    }
    // Also reached when no result was taken above. While a transaction is still pending the mutex
    // stays held.
    if (_processingMutex && !hasPendingTransaction()) {
        qCDebug(lcTransactions) << "_ezChanged(): not active and processing mutex set -> releasing";
        _processingMutex = false;
        emit changed();
    }
}
