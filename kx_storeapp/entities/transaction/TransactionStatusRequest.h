#pragma once

#include "entities/transaction/TransactionType.h"
#include "kx_json/kx_json_fwd.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// What the POS posts to ask how a started request is doing. The queue also builds body-less ones
// (id "") for a device, only to create responses from them.
class TransactionStatusRequest : public kx::json::KxJsonEncodable
{
public:
    TransactionStatusRequest() = default;
    TransactionStatusRequest(std::string id, std::string terminalId, TransactionType type,
                             std::int64_t transactionId = 0);

    // The device comes from the caller (the path of the call), never from the body.
    static TransactionStatusRequest fromJson(const kx::json::Json& json, std::string terminalId);
    kx::json::Json toJson() const override;

    bool valid() const;
    bool operator==(const TransactionStatusRequest& other) const;
    std::size_t hash() const;
    std::string toString() const;

    std::string id;
    std::string terminalId;
    TransactionType type = TransactionType::unknown;
    std::int64_t transactionId = 0;
};

template <> struct std::hash<TransactionStatusRequest>
{
    std::size_t operator()(const TransactionStatusRequest& request) const noexcept { return request.hash(); }
};
