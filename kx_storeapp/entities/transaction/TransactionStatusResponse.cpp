#include "entities/transaction/TransactionStatusResponse.h"

#include "entities/transaction/TransactionStatusRequest.h"
#include "kx_json/kx_json.h"

TransactionStatusResponse::TransactionStatusResponse(std::string id, TransactionStatus status,
                                                     std::int64_t transactionId, std::string message)
    : id(std::move(id)), status(status), transactionId(transactionId), message(std::move(message))
{
}

TransactionStatusResponse TransactionStatusResponse::pending(const TransactionStatusRequest& request)
{
    // There is no receipt number yet, so transactionId is 0 and the message is empty.
    return TransactionStatusResponse(request.id, TransactionStatus::pending, 0, {});
}

TransactionStatusResponse TransactionStatusResponse::success(const TransactionStatusRequest& request,
                                                             std::int64_t transactionId)
{
    return TransactionStatusResponse(request.id, TransactionStatus::success, transactionId, {});
}

TransactionStatusResponse TransactionStatusResponse::error(const TransactionStatusRequest& request,
                                                           std::int64_t transactionId, std::string message)
{
    return TransactionStatusResponse(request.id, TransactionStatus::error, transactionId, std::move(message));
}

TransactionStatusResponse TransactionStatusResponse::withNewStatusRequest(const TransactionStatusRequest& request) const
{
    // Works on a copy, so the stored answer keeps its own id while status, message and receipt
    // texts go along unchanged.
    TransactionStatusResponse copy = *this;
    copy.id = request.id;
    return copy;
}

TransactionStatusResponse TransactionStatusResponse::fromJson(const kx::json::Json& json)
{
    using namespace kx::json;
    TransactionStatusResponse response(stringFromJson(json, "id"),
                                       transactionStatusFromString(stringFromJson(json, "status")),
                                       intFromJson(json, "transactionId"), stringFromJson(json, "message"));
    response.kasseDruck = boolFromJson(json, "kasseDruck", false);
    response.canPrint = boolFromJson(json, "canPrint", true);
    response.drucktext = stringFromJson(json, "drucktext");
    response.drucktext2 = stringFromJson(json, "drucktext2");
    response.haendlerbeleg = stringFromJson(json, "haendlerbeleg");
    response.unknownMembers = kx::json::unknownMembers(json, {"id", "status", "transactionId", "message", "kasseDruck",
                                                              "canPrint", "drucktext", "drucktext2", "haendlerbeleg"});
    return response;
}

kx::json::Json TransactionStatusResponse::toJson() const
{
    kx::json::Json json = kx::json::Json::object();
    json["id"] = id;
    json["status"] = name(status);
    json["transactionId"] = transactionId;
    json["message"] = message;
    json["kasseDruck"] = kasseDruck;
    json["canPrint"] = canPrint;
    json["drucktext"] = drucktext;
    json["drucktext2"] = drucktext2;
    json["haendlerbeleg"] = haendlerbeleg;
    kx::json::appendUnknownMembers(json, unknownMembers);
    return json;
}

bool TransactionStatusResponse::operator==(const TransactionStatusResponse& other) const
{
    // A pending and a final answer to the same request are equal here, so this cannot be used to
    // detect progress.
    return id == other.id;
}

std::size_t TransactionStatusResponse::hash() const
{
    return std::hash<std::string>{}(id);
}

std::string TransactionStatusResponse::toString() const
{
    // The printing flags and receipt texts are left out of this text.
    return "TransactionStatusResponse{id: " + id + ", status: " + std::string(name(status)) +
           ", transactionId: " + std::to_string(transactionId) + ", message: " + message + "}";
}
