#pragma once

#include "entities/transaction/TransactionStatus.h"
#include "kx_json/kx_json_fwd.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TransactionStatusRequest;

// The answer to a status request, and the final result kept with a transaction.
class TransactionStatusResponse : public kx::json::KxJsonEncodable
{
public:
    static TransactionStatusResponse pending(const TransactionStatusRequest& request);
    static TransactionStatusResponse success(const TransactionStatusRequest& request, std::int64_t transactionId);
    static TransactionStatusResponse error(const TransactionStatusRequest& request, std::int64_t transactionId,
                                           std::string message);
    // A copy of every field, answering `request` instead.
    TransactionStatusResponse withNewStatusRequest(const TransactionStatusRequest& request) const;

    // A missing or non-text "status" reads as `error`: the result exists, so it is not pending,
    // and nothing says it succeeded.
    static TransactionStatusResponse fromJson(const kx::json::Json& json);
    kx::json::Json toJson() const override;

    // Identity is the answered request's id alone.
    bool operator==(const TransactionStatusResponse& other) const;
    std::size_t hash() const;
    std::string toString() const;

    std::string id;
    TransactionStatus status = TransactionStatus::pending;
    // Receipt number or a generated number.
    std::int64_t transactionId = 0;
    std::string message;
    bool kasseDruck = false;
    bool canPrint = true;
    std::string drucktext;
    std::string drucktext2;
    std::string haendlerbeleg;

    // Members of another version, written back after the known ones.
    std::shared_ptr<const kx::json::Json> unknownMembers;

private:
    TransactionStatusResponse(std::string id, TransactionStatus status, std::int64_t transactionId,
                              std::string message);
};

template <> struct std::hash<TransactionStatusResponse>
{
    std::size_t operator()(const TransactionStatusResponse& response) const noexcept { return response.hash(); }
};
