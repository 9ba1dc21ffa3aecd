/*
 * Answers a start request before it enters the queue: an empty result lets it in, a response is
 * sent back instead. check() tests the price, then the device, then whether the same start is
 * already under way, and only then the rules for refunds and cash devices. It keeps no state of
 * its own and judges by the stored transactions together with the queue its caller passes in. A
 * refund that passes leaves with the receipt number of its payment written into the request, and
 * later refund checks rely on that number to add up what has been given back.
 */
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
bool succeeded(const Transaction& transaction)
{
    // A transaction without a final result has not succeeded. _checkRefund() relies on this when
    // it reads the final result of the payments it collected.
    return transaction.finalStatusResponse && transaction.finalStatusResponse->status == TransactionStatus::success;
}

// Cents as the POS would show them: "4.50".
QString amountText(std::int64_t cents)
{
    // 450 gives "4.50" and 5 gives "0.05". The amount must not be negative; the caller passes a
    // maximum that starts at 0.
    return QString::asprintf("%lld.%02lld", static_cast<long long>(cents / 100), static_cast<long long>(cents % 100));
}

// A card receipt number goes into easyZVT's 32-bit "StornoBelegNr".
constexpr std::int64_t highestReceiptNumber = 4294967295;

// The cash point tells two starts apart only on a payment terminal; on a cash device the same id,
// type, price and device are enough. The receipt number is left out on purpose: a queued refund
// already carries one, its repetition from the POS does not, and comparing it would let the
// repetition through.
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

// Payment terminals are looked up first, so an id known to both services is a terminal here, in
// agreement with isTerminal().
std::optional<TransactionDevice> StartRequestValidator::device(const std::string& id) const
{
    if (std::optional<EcTerminal> terminal = _terminals.getTerminal(id))
        return TransactionDevice(std::move(*terminal));
    if (std::optional<CashGuardDevice> device = _cashGuard.getDevice(id))
        return TransactionDevice(std::move(*device));
    return std::nullopt;
}

// Covers both places a start can be: still waiting in the queue, or already made into a
// transaction that has not finished. Once that transaction has ended, the same request is no
// longer a duplicate and can be queued again.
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

std::optional<TransactionStartResponse> StartRequestValidator::check(TransactionStartRequest& request,
                                                                     const std::deque<TransactionStartRequest>& queue,
                                                                     Origin origin) const
{
    // Taken before the refund check can write a receipt number into the request, so the log shows
    // it as it arrived.
    const QString requestText = QString::fromStdString(request.toString());
    // Amounts end up in 32-bit registry values and the cash server's fields: never cut, never negative.
    const bool payout = origin == Origin::window && request.type == TransactionType::payment &&
                        -request.price >= TransactionStartRequest::lowestPrice &&
                        -request.price <= TransactionStartRequest::highestPrice;
    // A payment of -500 from the window is tested as 500 against the same limits and may pass.
    // From the POS the exception does not apply, nor does it for a refund with a negative price.
    if (request.priceOutOfRange() && !payout) {
        qCDebug(lcTransactions).noquote()
            << u"queueNewTransaction(): price out of range; start-request: "_s + requestText;
        return TransactionStartResponse::error(
            request.id, _texts.text(&AppLocalizations::transactionServicePriceOutOfRange).toStdString());
    }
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
        if (std::optional<TransactionStartResponse> refused =
                _checkRefund(request, std::holds_alternative<EcTerminal>(*found), queue))
            return refused;
    }
    // Only cash devices are limited to payments and refunds; other types pass this check when the
    // device is a payment terminal.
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

// Narrows the successful payments of the request's id to those this device can refund, then takes
// the first with enough money left. The request is changed only on success; a refusal leaves it as
// it came.
std::optional<TransactionStartResponse>
StartRequestValidator::_checkRefund(TransactionStartRequest& request, bool onPaymentTerminal,
                                    const std::deque<TransactionStartRequest>& queue) const
{
    const QString requestText = QString::fromStdString(request.toString());
    // Pairs the translated text for the POS with a fixed English reason for the log.
    const auto refused = [&](QString (AppLocalizations::*key)() const, const char* why) {
        qCDebug(lcTransactions).noquote()
            << QStringLiteral("queueNewTransaction(): %1; start-request: ").arg(QLatin1String(why)) + requestText;
        return TransactionStartResponse::error(request.id, _texts.text(key).toStdString());
    };
    // Where a payment was made decides where it can be refunded: on its payment terminal, or on any cash
    // device for a cash payment.
    const auto onDeviceOf = [this, onPaymentTerminal](const std::string& deviceId, const Transaction* payment) {
        if (onPaymentTerminal)
            return payment->terminal && payment->terminal->terminalId == deviceId;
        return payment->cashGuardDevice.has_value() && !isTerminal(deviceId);
    };
    // Matches a refund to a payment by kind: card refunds need the same terminal, while cash
    // refunds match across cash devices.
    const auto refundOf = [onPaymentTerminal](const Transaction* refund, const Transaction* payment) {
        if (onPaymentTerminal)
            return refund->terminal && payment->terminal &&
                   refund->terminal->terminalId == payment->terminal->terminalId;
        return refund->cashGuardDevice.has_value() && payment->cashGuardDevice.has_value();
    };
    const std::vector<const Transaction*> sameId = _records.withRequestId(request.id);
    std::vector<const Transaction*> payments;
    bool refundFound = false;
    for (const Transaction* transaction : sameId) {
        if (!transaction->valid() || !succeeded(*transaction))
            continue;
        if (transaction->startRequest.type == TransactionType::payment)
            payments.push_back(transaction);
        else if (transaction->startRequest.type == TransactionType::refund)
            refundFound = true;
    }
    // Tested before the device filter below, so that a missing payment and a payment made on
    // another device get different answers.
    if (payments.empty()) {
        if (refundFound)
            return refused(&AppLocalizations::transactionServiceRefundOfRefund, "REFUND refers to a refund");
        return refused(&AppLocalizations::transactionServiceSourceTransactionNotFound,
                       "original transaction for REFUND not found or not valid");
    }
    std::erase_if(payments, [&](const Transaction* payment) { return !onDeviceOf(request.terminalId, payment); });
    if (payments.empty())
        return refused(&AppLocalizations::transactionServiceRefundOtherDevice,
                       "original transaction for REFUND was made on another device");

    // The largest amount a single payment still allows, kept for the refusal text. Starting at 0,
    // it cannot become negative.
    std::int64_t mostLeft = 0;
    // A refund is never spread over several payments. With 300 and 500 cents left, a refund of 400
    // skips the first and takes the second, while 600 is refused with "5.00" as the amount left.
    for (const Transaction* payment : payments) {
        const std::int64_t receipt = payment->finalStatusResponse->transactionId;
        // Refunds of this payment that succeeded, run or wait: each carries the payment's receipt number.
        std::int64_t refunded = 0;
        for (const Transaction* other : sameId) {
            // Failed refunds leave the amount untouched, but running ones already reduce it, or
            // two refunds started close together could exceed the payment.
            const bool underWay = other->valid() && (succeeded(*other) || other->pending());
            if (underWay && other->startRequest.type == TransactionType::refund &&
                other->startRequest.transactionId == receipt && refundOf(other, payment))
                refunded += other->startRequest.price;
        }
        // Waiting refunds are counted from the queue, matched by the receipt number that check()
        // wrote into them. For a payment of 1000 with 300 refunded, 200 queued and 400 failed, 500
        // is left: a request for 500 passes and one for 501 does not.
        for (const TransactionStartRequest& queued : queue) {
            if (queued.type == TransactionType::refund && queued.id == request.id && queued.transactionId == receipt &&
                onDeviceOf(queued.terminalId, payment))
                refunded += queued.price;
        }
        const std::int64_t left = payment->startRequest.price - refunded;
        mostLeft = std::max(mostLeft, left);
        if (request.price > left)
            continue;
        // Only card receipts have to fit into 32 bits. Cash receipt numbers are built from the
        // date and time, have 14 digits and would exceed this limit.
        if (onPaymentTerminal && (receipt < 0 || receipt > highestReceiptNumber))
            return refused(&AppLocalizations::transactionServiceSourceTransactionNotFound,
                           "receipt number of the original transaction for REFUND out of range");
        // This is how the payment reaches the queue, and what the next refund check compares to
        // count this refund.
        request.transactionId = receipt;
        qCDebug(lcTransactions).noquote() << QStringLiteral("queueNewTransaction(): original transaction for REFUND "
                                                            "found; belegNr: %1; start-request: ")
                                                     .arg(request.transactionId) +
                                                 QString::fromStdString(request.toString());
        return std::nullopt;
    }
    qCDebug(lcTransactions).noquote() << QStringLiteral(
                                             "queueNewTransaction(): REFUND exceeds the %1 cents left of the "
                                             "payment; start-request: ")
                                                 .arg(mostLeft) +
                                             requestText;
    return TransactionStartResponse::error(
        request.id,
        _texts.text(&AppLocalizations::transactionServiceRefundTooHigh, amountText(mostLeft)).toStdString());
}
