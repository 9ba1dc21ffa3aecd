#include "services/transaction/CardJobRunner.h"
#include "services/transaction/TransactionServiceLog.h"

#include "kx_easyzvt/easyzvt.h"
#include "services/transaction/TransactionRecords.h"

#include <QLoggingCategory>

using kx::easyzvt::EasyZvtFunktion;

CardJobRunner::CardJobRunner(KxEasyzvt& easyzvt, TransactionRecords& records) : _easyzvt(easyzvt), _records(records) {}

void CardJobRunner::start(const EcTerminal& terminal, const TransactionStartRequest& request)
{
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

void CardJobRunner::finish(const Transaction& pending)
{
    qCDebug(lcTransactions) << "_ezChanged(): not active and pending transaction has finished";
    _easyzvt.readRegOutput();
    const auto output = _easyzvt.regOutput();
    const std::int64_t receipt = output->belegNr;
    const bool success =
        output->ergebnis == 0 && (receipt > 0 || pending.startRequest.type == TransactionType::reprint);
    const TransactionStatusRequest internal = TransactionRecords::internalStatusRequest(pending);
    TransactionStatusResponse result = success
                                           ? TransactionStatusResponse::success(internal, receipt)
                                           : TransactionStatusResponse::error(internal, receipt, output->ergebnisText);
    result.kasseDruck = pending.terminal->kasseDruck;
    if (result.kasseDruck) {
        result.drucktext = output->drucktext;
        result.drucktext2 = output->drucktext2;
        result.haendlerbeleg = output->haendlerbeleg;
    }
    _records.setFinalResult(pending.transactionId, std::move(result));
    _records.save();
}
