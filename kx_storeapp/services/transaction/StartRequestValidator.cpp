#include "services/transaction/StartRequestValidator.h"
#include "services/transaction/TransactionServiceLog.h"

#include "l10n/AppLocalizations.h"
#include "services/cashguard/CashGuardService.h"
#include "services/terminal/EcTerminalService.h"
#include "services/transaction/TransactionRecords.h"
#include "services/transaction/TransactionTexts.h"

#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

namespace {
// A POS that retries a start after a slow answer, or a double click at the till, sends the same request
// again. The queue's own refund field (`transactionId`) is not part of what the POS asks for.
bool sameStart(const TransactionStartRequest& a, const TransactionStartRequest& b, bool onPaymentTerminal)
{
    return a.id == b.id && a.type == b.type && a.price == b.price && a.terminalId == b.terminalId &&
           (!onPaymentTerminal || a.cashPoint == b.cashPoint);
}
} // namespace

StartRequestValidator::StartRequestValidator(EcTerminalService& terminals, CashGuardService& cashGuard,
                                             const TransactionRecords& records, const TransactionTexts& texts)
    : _terminals(terminals), _cashGuard(cashGuard), _records(records), _texts(texts)
{
}

bool StartRequestValidator::hasDevice(const std::string& id) const
{
    return _terminals.hasTerminal(id) || _cashGuard.hasDevice(id);
}

bool StartRequestValidator::isTerminal(const std::string& id) const
{
    return _terminals.hasTerminal(id);
}

std::optional<TransactionDevice> StartRequestValidator::device(const std::string& id) const
{
    if (std::optional<EcTerminal> terminal = _terminals.getTerminal(id))
        return TransactionDevice(std::move(*terminal));
    if (std::optional<CashGuardDevice> device = _cashGuard.getDevice(id))
        return TransactionDevice(std::move(*device));
    return std::nullopt;
}

bool StartRequestValidator::_isQueuedOrPending(const TransactionStartRequest& request, bool onPaymentTerminal,
                                               const std::deque<TransactionStartRequest>& queue) const
{
    for (const TransactionStartRequest& queued : queue)
        if (sameStart(queued, request, onPaymentTerminal))
            return true;
    return _records.anyUnfinished([&](const Transaction& transaction) {
        return transaction.valid() && sameStart(transaction.startRequest, request, onPaymentTerminal);
    });
}

std::optional<TransactionStartResponse>
StartRequestValidator::check(TransactionStartRequest& request, const std::deque<TransactionStartRequest>& queue) const
{
    const QString requestText = QString::fromStdString(request.toString());
    const std::optional<TransactionDevice> found = device(request.terminalId);
    if (!found) {
        qCDebug(lcTransactions).noquote()
            << u"queueNewTransaction(): device not found for start-request: "_s + requestText;
        return TransactionStartResponse::error(
            request.id, _texts.text(&AppLocalizations::transactionServiceTerminalNotFound).toStdString());
    }
    // Queued twice it would be charged twice; the POS polls the one transaction for its result.
    if (_isQueuedOrPending(request, std::holds_alternative<EcTerminal>(*found), queue)) {
        qCDebug(lcTransactions).noquote()
            << u"queueNewTransaction(): duplicate start request ignored; start-request: "_s + requestText;
        return TransactionStartResponse::success(request.id);
    }
    if (request.type == TransactionType::refund) {
        const Transaction* source = _records.newestFinished(request.id);
        if (!source || !source->valid() || !source->finalStatusResponse ||
            source->finalStatusResponse->status != TransactionStatus::success) {
            qCDebug(lcTransactions).noquote()
                << u"queueNewTransaction(): original transaction for REFUND not found or not valid; start-request: "_s +
                       requestText;
            return TransactionStartResponse::error(
                request.id, _texts.text(&AppLocalizations::transactionServiceSourceTransactionNotFound).toStdString());
        }
        request.transactionId = source->finalStatusResponse->transactionId;
        qCDebug(lcTransactions).noquote() << QStringLiteral("queueNewTransaction(): original transaction for REFUND "
                                                            "found; belegNr: %1; start-request: ")
                                                     .arg(request.transactionId) +
                                                 QString::fromStdString(request.toString());
    }
    if (std::holds_alternative<CashGuardDevice>(*found) && request.type != TransactionType::payment &&
        request.type != TransactionType::refund) {
        const std::string type = toString(request.type);
        qCDebug(lcTransactions).noquote() << u"queueNewTransaction(): transactions of type "_s +
                                                 QString::fromStdString(type) +
                                                 u" are not supported; start-request: "_s + requestText;
        return TransactionStartResponse::error(request.id, "Transactions of type " + type + " are not supported");
    }
    return std::nullopt;
}
