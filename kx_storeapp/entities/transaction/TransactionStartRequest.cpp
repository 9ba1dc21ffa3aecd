/*
 * Decodes, writes and checks the request that starts a payment, refund or reprint. The type
 * selects which fields matter, and three checks divide the work: valid() looks at everything,
 * wellFormed() leaves the amount aside, and priceOutOfRange() looks at the amount alone. Members
 * not known here travel along to be written again, but take no part in equality or hash.
 */
#include "entities/transaction/TransactionStartRequest.h"

#include "kx_json/kx_json.h"

namespace {
// Mixes the seed so far into each step, so the order of calls matters and equal values in swapped
// fields normally give another hash.
template <typename T> void combine(std::size_t& seed, const T& value)
{
    seed ^= std::hash<T>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}
} // namespace

TransactionStartRequest::TransactionStartRequest(std::string id, std::string terminalId, std::int64_t price,
                                                 TransactionType type, std::int64_t cashPoint,
                                                 std::int64_t transactionId)
    : id(std::move(id)), terminalId(std::move(terminalId)), price(price), type(type), cashPoint(cashPoint),
      transactionId(transactionId)
{
}

TransactionStartRequest TransactionStartRequest::fromJson(const kx::json::Json& json)
{
    using namespace kx::json;
    TransactionStartRequest request(stringFromJson(json, "id"), stringFromJson(json, "terminalId"),
                                    intFromJson(json, "price"), transactionTypeFromString(stringFromJson(json, "type")),
                                    intFromJson(json, "cashPoint"), intFromJson(json, "transactionId"));
    // This list has to match the members read above, or a known one would be kept as unknown too.
    request.unknownMembers =
        kx::json::unknownMembers(json, {"id", "terminalId", "price", "type", "cashPoint", "transactionId"});
    return request;
}

kx::json::Json TransactionStartRequest::toJson() const
{
    kx::json::Json json = kx::json::Json::object();
    json["id"] = id;
    json["terminalId"] = terminalId;
    json["price"] = price;
    json["type"] = name(type);
    json["cashPoint"] = cashPoint;
    json["transactionId"] = transactionId;
    kx::json::appendUnknownMembers(json, unknownMembers);
    return json;
}

// A refund needs no terminalId, and a reprint is judged by its cashPoint alone. A payment only
// needs an amount other than 0 here; the permitted range is tested by priceOutOfRange().
bool TransactionStartRequest::valid() const
{
    switch (type) {
    case TransactionType::payment:
        return !id.empty() && !terminalId.empty() && price != 0;
    case TransactionType::refund:
        return !id.empty() && price > 0;
    case TransactionType::reprint:
        return cashPoint > 0;
    case TransactionType::unknown:
        break;
    }
    return false;
}

// Follows valid() case by case without the price, so a payment of 0 with both identifiers is
// well-formed but not valid. A change to the other conditions belongs in both.
bool TransactionStartRequest::wellFormed() const
{
    switch (type) {
    case TransactionType::payment:
        return !id.empty() && !terminalId.empty();
    case TransactionType::refund:
        return !id.empty();
    case TransactionType::reprint:
        return cashPoint > 0;
    case TransactionType::unknown:
        break;
    }
    return false;
}

// Both limits are allowed amounts: 1 and 2147483647 pass, 0 and 2147483648 are out of range. A
// reprint with price 0 gives false.
bool TransactionStartRequest::priceOutOfRange() const
{
    const bool hasPrice = type == TransactionType::payment || type == TransactionType::refund;
    return hasPrice && (price < lowestPrice || price > highestPrice);
}

bool TransactionStartRequest::operator==(const TransactionStartRequest& other) const
{
    return id == other.id && terminalId == other.terminalId && price == other.price && type == other.type &&
           cashPoint == other.cashPoint && transactionId == other.transactionId;
}

// Covers the same six fields as operator==, so equal requests hash alike; a field added to one
// must be weighed for the other.
std::size_t TransactionStartRequest::hash() const
{
    std::size_t seed = 0;
    combine(seed, id);
    combine(seed, terminalId);
    combine(seed, price);
    combine(seed, type);
    combine(seed, cashPoint);
    combine(seed, transactionId);
    return seed;
}

std::string TransactionStartRequest::toString() const
{
    return "TransactionStartRequest{id: " + id + ", terminalId: " + terminalId + ", price: " + std::to_string(price) +
           ", type: " + std::string(name(type)) + ", cashPoint: " + std::to_string(cashPoint) +
           ", transactionId: " + std::to_string(transactionId) + "}";
}
