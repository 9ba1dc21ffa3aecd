#pragma once

#include "entities/transaction/TransactionStartStatus.h"
#include "kx_json/kx_json_fwd.h"

#include <cstddef>
#include <functional>
#include <string>

// The immediate answer to a start request: queued or refused. Never read back from JSON.
class TransactionStartResponse : public kx::json::KxJsonEncodable
{
public:
    static TransactionStartResponse success(std::string id);
    static TransactionStartResponse error(std::string id, std::string message);

    kx::json::Json toJson() const override;

    // Identity is the start request's id alone.
    bool operator==(const TransactionStartResponse& other) const;
    std::size_t hash() const;
    std::string toString() const;

    std::string id;
    TransactionStartStatus status = TransactionStartStatus::success;
    std::string message;

private:
    TransactionStartResponse(std::string id, TransactionStartStatus status, std::string message);
};

template <> struct std::hash<TransactionStartResponse>
{
    std::size_t operator()(const TransactionStartResponse& response) const noexcept { return response.hash(); }
};
