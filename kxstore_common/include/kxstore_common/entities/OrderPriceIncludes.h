#pragma once

#include "kx_json/kx_json_fwd.h"
#include "kxstore_common/entities/DoubleValue.h"

#include <optional>

// The parts already contained in an order total.
struct OrderPriceIncludes
{
    DoubleValue shipping;
    DoubleValue tip;
    DoubleValue donation;
    DoubleValue paymentFee;

    // Nothing unless all four parts are objects.
    static std::optional<OrderPriceIncludes> fromJson(const kx::json::Json& json);
    kx::json::Json toJson() const;

    bool operator==(const OrderPriceIncludes&) const = default;
};
