#pragma once
// One started request and its outcome, as the queue holds it and "transactions.json" stores it.

#include "entities/cashguard/CashGuardDevice.h"
#include "entities/terminal/EcTerminal.h"
#include "entities/transaction/CardOutputs.h"
#include "entities/transaction/TransactionStartRequest.h"
#include "entities/transaction/TransactionStatusResponse.h"
#include "kx_json/kx_json_fwd.h"

#include <QDateTime>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class Transaction : public kx::json::KxJsonEncodable
{
public:
    // The empty transaction: no identifier, created now, no device, an empty request. Not valid.
    Transaction();
    Transaction(std::string transactionId, QDateTime timeCreated, std::optional<EcTerminal> terminal,
                std::optional<CashGuardDevice> cashGuardDevice, TransactionStartRequest startRequest,
                std::optional<TransactionStatusResponse> finalStatusResponse = std::nullopt);

    // A member that is present but not an object reads as absent (an empty request for startRequest).
    // A "timeCreated" that does not parse reads as the moment of decoding.
    static Transaction fromJson(const kx::json::Json& json);
    // The terminal goes out in its file form, without its password; "finalStatusResponse" is left
    // out while the transaction is pending.
    kx::json::Json toJson() const override;

    // The terminal's id when there is a terminal, else the cash device's id, else "".
    std::string deviceId() const;
    bool valid() const;
    bool pending() const { return !finalStatusResponse.has_value(); }

    // The queue's order as a key that sorts ascending: newer first, equal times by ascending transactionId.
    using OrderKey = std::pair<qint64, std::string>;
    OrderKey orderKey() const { return {-timeCreated.toMSecsSinceEpoch(), transactionId}; }
    // The same order: negative when this comes first. Unlike equality it looks at the time as well.
    int compareTo(const Transaction& other) const;
    bool operator<(const Transaction& other) const { return compareTo(other) < 0; }

    // Identity is the transactionId alone.
    bool operator==(const Transaction& other) const;
    std::size_t hash() const;
    std::string toString() const;

    // "yyyy-MM-ddTHH:mm:ss.zzz" in local time. QDateTime keeps milliseconds only, so the
    // microseconds that a longer stored fraction carries are lost and never written.
    static std::string timeCreatedText(const QDateTime& time);

    std::string transactionId;
    QDateTime timeCreated;
    // Copies taken at the start; later edits of the device do not reach them.
    std::optional<EcTerminal> terminal;
    std::optional<CashGuardDevice> cashGuardDevice;
    TransactionStartRequest startRequest;
    std::optional<TransactionStatusResponse> finalStatusResponse;
    // A card transaction: easyZVT's outputs before its job was handed over ("outputsBefore").
    std::optional<CardOutputs> outputsBefore;
    // Members of another version, written back after the known ones.
    std::shared_ptr<const kx::json::Json> unknownMembers;
};

template <> struct std::hash<Transaction>
{
    std::size_t operator()(const Transaction& transaction) const noexcept { return transaction.hash(); }
};
