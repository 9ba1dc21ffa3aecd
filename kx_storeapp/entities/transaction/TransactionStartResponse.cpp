/*
 * Builds the answer to a start request through two factories, success() and error(), and writes it
 * as JSON or log text.
 */
#include "entities/transaction/TransactionStartResponse.h"

#include "kx_json/kx_json.h"

// Private, so outside callers have to go through the factories, which pair the status with a
// fitting message.
TransactionStartResponse::TransactionStartResponse(std::string id, TransactionStartStatus status, std::string message)
    : id(std::move(id)), status(status), message(std::move(message))
{
}

// The message stays empty but is still written, so both kinds of answer have the same three
// members.
TransactionStartResponse TransactionStartResponse::success(std::string id)
{
    return TransactionStartResponse(std::move(id), TransactionStartStatus::success, {});
}

TransactionStartResponse TransactionStartResponse::error(std::string id, std::string message)
{
    return TransactionStartResponse(std::move(id), TransactionStartStatus::error, std::move(message));
}

kx::json::Json TransactionStartResponse::toJson() const
{
    kx::json::Json json = kx::json::Json::object();
    json["id"] = id;
    json["status"] = name(status);
    json["message"] = message;
    return json;
}

// A success and an error for the same id compare equal; compare status as well to tell them apart.
bool TransactionStartResponse::operator==(const TransactionStartResponse& other) const
{
    return id == other.id;
}

std::size_t TransactionStartResponse::hash() const
{
    return std::hash<std::string>{}(id);
}

std::string TransactionStartResponse::toString() const
{
    return "TransactionStartResponse{id: " + id + ", status: " + std::string(name(status)) + ", message: " + message +
           "}";
}
