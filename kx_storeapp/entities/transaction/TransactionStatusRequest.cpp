#include "entities/transaction/TransactionStatusRequest.h"

#include "kx_json/kx_json.h"

namespace {
// Each step depends on the seed so far, which makes the order of the fields count.
template <typename T> void combine(std::size_t& seed, const T& value)
{
    seed ^= std::hash<T>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}
} // namespace

TransactionStatusRequest::TransactionStatusRequest(std::string id, std::string terminalId, TransactionType type,
                                                   std::int64_t transactionId)
    : id(std::move(id)), terminalId(std::move(terminalId)), type(type), transactionId(transactionId)
{
}

TransactionStatusRequest TransactionStatusRequest::fromJson(const kx::json::Json& json, std::string terminalId)
{
    using namespace kx::json;
    // A "terminalId" inside the body is ignored; the caller's value is moved in instead.
    return TransactionStatusRequest(stringFromJson(json, "id"), std::move(terminalId),
                                    transactionTypeFromString(stringFromJson(json, "type")),
                                    intFromJson(json, "transactionId"));
}

kx::json::Json TransactionStatusRequest::toJson() const
{
    kx::json::Json json = kx::json::Json::object();
    json["id"] = id;
    json["terminalId"] = terminalId;
    json["type"] = name(type);
    json["transactionId"] = transactionId;
    return json;
}

bool TransactionStatusRequest::valid() const
{
    switch (type) {
    case TransactionType::payment:
    case TransactionType::refund:
        return !id.empty();
    // A reprint can be asked about without an id, while payment and refund need one. Neither
    // terminalId nor transactionId is checked for any type.
    case TransactionType::reprint:
        return true;
    case TransactionType::unknown:
        break;
    }
    return false;
}

bool TransactionStatusRequest::operator==(const TransactionStatusRequest& other) const
{
    return id == other.id && terminalId == other.terminalId && type == other.type &&
           transactionId == other.transactionId;
}

std::size_t TransactionStatusRequest::hash() const
{
    // Mixes the same fields that operator== compares; change both together.
    std::size_t seed = 0;
    combine(seed, id);
    combine(seed, terminalId);
    combine(seed, type);
    combine(seed, transactionId);
    return seed;
}

std::string TransactionStatusRequest::toString() const
{
    return "TransactionStatusRequest{id: " + id + ", terminalId: " + terminalId + ", type: " + std::string(name(type)) +
           ", transactionId: " + std::to_string(transactionId) + "}";
}
