/*
 * Carries one card job through easyZVT and records its result. prepare() writes the job's input
 * and returns a snapshot of the outputs, start() launches it, and finish() compares the outputs
 * with that snapshot to tell this job's result from one left by an earlier job. The caller has to
 * keep the snapshot in the transaction's outputsBefore. After a restart, finishAfterRestart()
 * makes the same comparison. Results and errors alike end in _setResult().
 */
#include "services/transaction/CardJobRunner.h"
#include "services/transaction/TransactionServiceLog.h"

#include "kx_easyzvt/easyzvt.h"
#include "kx_easyzvt/easyzvt_fields.h"
#include "l10n/AppLocalizations.h"
#include "services/transaction/TransactionRecords.h"
#include "services/transaction/TransactionTexts.h"

#include <QCryptographicHash>
#include <QLoggingCategory>

using kx::easyzvt::EasyZvtFunktion;
using kx::easyzvt::EasyZvtRegOutput;

namespace {

CardOutputs outputsOf(const EasyZvtRegOutput& output)
{
    // Every output but the program paths and the flag, each as name, kind and value, so that no two
    // different records give the same bytes.
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (const kx::easyzvt::EasyZvtField<EasyZvtRegOutput>& field : kx::easyzvt::easyZvtFields<EasyZvtRegOutput>()) {
        const std::string_view name = field.valueName();
        if (name == "START" || name == "START_UPDATE" || name == "Aktiv")
            continue;
        const kx::easyzvt::EasyZvtValue value = field.get(output);
        // Text carries its length, so "ab" becomes s2:ab and a separator inside a text cannot pass
        // for the end of a field. The literals for the flag are split because a hexadecimal escape
        // takes in every hex digit that follows, and b and the digit after it are such digits.
        std::string bytes(name);
        if (const auto* text = std::get_if<std::string>(&value))
            bytes += "\x1fs" + std::to_string(text->size()) + ":" + *text;
        else if (const auto* number = std::get_if<std::int64_t>(&value))
            bytes += "\x1fn" + std::to_string(*number);
        else
            bytes += std::get<bool>(value) ? "\x1f"
                                             "b1"
                                           : "\x1f"
                                             "b0";
        bytes += '\x1e';
        digest.addData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
    CardOutputs outputs;
    outputs.ergebnis = output.ergebnis;
    outputs.belegNr = output.belegNr;
    outputs.betrag = output.betrag;
    outputs.digest = digest.result().toHex().toStdString();
    return outputs;
}

} // namespace

CardJobRunner::CardJobRunner(KxEasyzvt& easyzvt, TransactionRecords& records, const TransactionTexts& texts)
    : _easyzvt(easyzvt), _records(records), _texts(texts)
{
}

CardOutputs CardJobRunner::currentOutputs() const
{
    // The read has to come first: outputsOf() works on what regOutput() holds, which would
    // otherwise date from an earlier read.
    _easyzvt.readRegOutput();
    return outputsOf(*_easyzvt.regOutput());
}

// Call it before start(). The transaction must have a terminal, as it is dereferenced unchecked.
CardOutputs CardJobRunner::prepare(const Transaction& transaction)
{
    const EcTerminal& terminal = *transaction.terminal;
    const TransactionStartRequest& request = transaction.startRequest;
    // Starts from a copy of the present input, so fields not set below keep their values; a
    // reprint, for instance, leaves betrag as it was.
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
    // Taken before the launch: a snapshot taken later could already hold the job's own result and
    // make it look old.
    return currentOutputs();
}

// True means that the result is still to come, through finish(). On false an error has already
// been recorded for the transaction.
bool CardJobRunner::start(const Transaction& transaction)
{
    const KxEasyzvtStart started = _easyzvt.start();
    switch (started.outcome) {
    case KxEasyzvtStart::Outcome::launched:
    // A simulated job counts as started; finish() then reports that it was only simulated.
    case KxEasyzvtStart::Outcome::simulated:
        return true;
    case KxEasyzvtStart::Outcome::failed:
        qCWarning(lcTransactions).noquote() << QStringLiteral("start(): easyZVT could not be started: ") +
                                                   started.path + QStringLiteral(": ") + started.error;
        _setResult(transaction, _error(transaction, _texts.text(&AppLocalizations::transactionServiceEasyZvtNotStarted,
                                                                started.path)));
        return false;
    case KxEasyzvtStart::Outcome::alreadyRunning:
        break;
    }
    _setResult(transaction,
               _error(transaction, _texts.text(&AppLocalizations::transactionServiceCardJobNotCarriedOut)));
    return false;
}

void CardJobRunner::finish(const Transaction& pending)
{
    qCDebug(lcTransactions) << "_ezChanged(): not active and pending transaction has finished";
    if (_easyzvt.jobSimulated()) {
        // Nothing ran: the outputs are whatever an earlier job left.
        qCDebug(lcTransactions) << "finish(): the job was simulated; no card was charged";
        _setResult(pending, _error(pending, _texts.text(&AppLocalizations::transactionServiceCardJobSimulated)));
        return;
    }
    const CardOutputs after = currentOutputs();
    // If the outputs are the same before and after, say receipt 17 both times, they belong to an
    // earlier job and must not be booked for this one. Without a kept snapshot nothing can be told
    // apart, so that counts as not fresh as well.
    const bool fresh = pending.outputsBefore && after != *pending.outputsBefore;
    const bool seen = _easyzvt.jobSeenActive();
    qCInfo(lcTransactions).noquote()
        << QStringLiteral("finish(): outputs before the job: %1; after it: %2; seen active: %3")
               .arg(QString::fromStdString(pending.outputsBefore ? pending.outputsBefore->toString()
                                                                 : std::string("not kept")),
                    QString::fromStdString(after.toString()), seen ? QStringLiteral("yes") : QStringLiteral("no"));
    // New outputs decide first, even if the job was never seen active, as a quick job can end
    // between two looks.
    if (fresh)
        _setResult(pending, _resultFromOutputs(pending));
    else if (seen)
        // easyZVT took the job up and left no result of it (a crash, a flag reset by hand): what happened on
        // the terminal is unknown here.
        _setResult(pending, _error(pending, _texts.text(&AppLocalizations::transactionServiceCardJobWithoutResult)));
    else
        _setResult(pending, _error(pending, _texts.text(&AppLocalizations::transactionServiceCardJobNotCarriedOut)));
}

// False means that no new outputs can be shown; nothing is recorded then, and the transaction is
// left as it is for the caller.
bool CardJobRunner::finishAfterRestart(const Transaction& pending)
{
    const CardOutputs after = currentOutputs();
    if (!pending.outputsBefore || after == *pending.outputsBefore)
        return false;
    qCInfo(lcTransactions).noquote()
        << QStringLiteral("finishAfterRestart(): easyZVT finished the job meanwhile; outputs before it: %1; now: %2")
               .arg(QString::fromStdString(pending.outputsBefore->toString()),
                    QString::fromStdString(after.toString()));
    _setResult(pending, _resultFromOutputs(pending));
    return true;
}

// Reads the outputs without refreshing them, so currentOutputs() must have run just before, as
// both callers see to.
TransactionStatusResponse CardJobRunner::_resultFromOutputs(const Transaction& pending) const
{
    const auto output = _easyzvt.regOutput();
    const std::int64_t receipt = output->belegNr;
    // A payment or refund needs a receipt number too: ergebnis 0 with receipt 0 is an error for
    // them, but a success for a reprint.
    const bool success =
        output->ergebnis == 0 && (receipt > 0 || pending.startRequest.type == TransactionType::reprint);
    const TransactionStatusRequest internal = TransactionRecords::internalStatusRequest(pending);
    TransactionStatusResponse result = success
                                           ? TransactionStatusResponse::success(internal, receipt)
                                           : TransactionStatusResponse::error(internal, receipt, output->ergebnisText);
    result.kasseDruck = pending.terminal->kasseDruck;
    // The texts to print are passed on only if the terminal leaves printing to the till.
    if (result.kasseDruck) {
        result.drucktext = output->drucktext;
        result.drucktext2 = output->drucktext2;
        result.haendlerbeleg = output->haendlerbeleg;
    }
    return result;
}

TransactionStatusResponse CardJobRunner::_error(const Transaction& pending, const QString& message) const
{
    // The receipt number is 0, as no output of this job is there to take one from.
    TransactionStatusResponse result =
        TransactionStatusResponse::error(TransactionRecords::internalStatusRequest(pending), 0, message.toStdString());
    result.kasseDruck = pending.terminal->kasseDruck;
    return result;
}

void CardJobRunner::_setResult(const Transaction& pending, TransactionStatusResponse result)
{
    // Recorded first and saved at once, so that the save includes the result.
    _records.setFinalResult(pending.transactionId, std::move(result));
    _records.save();
}
