#pragma once

#include "entities/cashguard/CashGuardDevice.h"
#include "entities/terminal/EcTerminal.h"
#include "entities/transaction/TransactionStartRequest.h"
#include "entities/transaction/TransactionStartResponse.h"

#include <deque>
#include <optional>
#include <string>
#include <variant>

class CashGuardService;
class EcTerminalService;
class TransactionRecords;
class TransactionTexts;

using TransactionDevice = std::variant<EcTerminal, CashGuardDevice>;

// Decides whether a start request of the POS is queued: its device must exist, a start sent again is
// answered without a second charge, a refund needs the successful payment it reverses.
class StartRequestValidator
{
public:
    StartRequestValidator(EcTerminalService& terminals, CashGuardService& cashGuard, const TransactionRecords& records,
                          const TransactionTexts& texts);

    // The answer when the request is not to be queued, or nothing when it is. A refund to be queued gets
    // the receipt number of its payment.
    // A payment started by the staff in the window may be a payout (a negative amount, confirmed there);
    // the POS's may not.
    enum class Origin
    {
        pos,
        window
    };
    std::optional<TransactionStartResponse> check(TransactionStartRequest& request,
                                                  const std::deque<TransactionStartRequest>& queue,
                                                  Origin origin = Origin::pos) const;

    std::optional<TransactionDevice> device(const std::string& id) const;
    bool hasDevice(const std::string& id) const;
    bool isTerminal(const std::string& id) const;

private:
    // A refund reverses a successful payment of its id on the same payment terminal (card) or on a CashGuard
    // device (cash), for no more than the payment less its refunds that succeeded or are under way. The
    // answer when it does not; otherwise the request gets the payment's receipt number.
    std::optional<TransactionStartResponse> _checkRefund(TransactionStartRequest& request, bool onPaymentTerminal,
                                                         const std::deque<TransactionStartRequest>& queue) const;
    // The same start is already waiting in the queue or running on its device.
    bool _isQueuedOrPending(const TransactionStartRequest& request, bool onPaymentTerminal,
                            const std::deque<TransactionStartRequest>& queue) const;

    EcTerminalService& _terminals;
    CashGuardService& _cashGuard;
    const TransactionRecords& _records;
    const TransactionTexts& _texts;
};
