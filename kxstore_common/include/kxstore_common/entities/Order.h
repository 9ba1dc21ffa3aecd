#pragma once

#include "kx_json/kx_json_fwd.h"
#include "kxstore_common/entities/FileUrl.h"
#include "kxstore_common/entities/OrderPrice.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Order
{
    OrderPrice amount;
    std::string currency;     // code, such as "EUR"
    std::string currencyCode; // symbol, such as "€"
    std::string comment;
    std::int64_t minOrderAmount = 0;
    double changeAmount = 0.0;
    std::vector<FileUrl> publicFileUrls;

    // Nothing when "amount" cannot be read.
    static std::optional<Order> fromJson(const kx::json::Json& json);
    kx::json::Json toJson() const;

    bool operator==(const Order&) const = default;
};
