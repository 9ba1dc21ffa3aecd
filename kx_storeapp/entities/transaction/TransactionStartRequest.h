#pragma once

#include "entities/transaction/TransactionType.h"
#include "kx_json/kx_json_fwd.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// What the POS posts to begin a payment, refund or reprint.
class TransactionStartRequest : public kx::json::KxJsonEncodable
{
public:
    TransactionStartRequest() = default;
    TransactionStartRequest(std::string id, std::string terminalId, std::int64_t price, TransactionType type,
                            std::int64_t cashPoint, std::int64_t transactionId = 0);

    static TransactionStartRequest fromJson(const kx::json::Json& json);
    kx::json::Json toJson() const override;

    bool valid() const;
    // Everything but the amount as a valid request has it: a request that is well-formed but not valid
    // is answered with the reason instead of being refused unread.
    bool wellFormed() const;
    // Amounts go into 32-bit registry values and the cash server's fields: 1 cent up to 2^31 - 1.
    static constexpr std::int64_t lowestPrice = 1;
    static constexpr std::int64_t highestPrice = 2147483647;
    // A payment or refund whose amount lies outside; other types have none.
    bool priceOutOfRange() const;
    bool operator==(const TransactionStartRequest& other) const;
    std::size_t hash() const;
    std::string toString() const;

    std::string id;
    std::string terminalId;
    std::int64_t price = 0;
    TransactionType type = TransactionType::unknown;
    std::int64_t cashPoint = 0;
    // For a refund the queue puts the receipt number of the refunded payment here.
    std::int64_t transactionId = 0;
    // Members of another version, written back after the known ones.
    std::shared_ptr<const kx::json::Json> unknownMembers;
};

template <> struct std::hash<TransactionStartRequest>
{
    std::size_t operator()(const TransactionStartRequest& request) const noexcept { return request.hash(); }
};
