/*
 * An order total together with the parts it contains; reading fails as a whole when those parts
 * cannot be read.
 */
#pragma once

#include "kx_json/kx_json_fwd.h"
#include "kxstore_common/entities/OrderPriceIncludes.h"

#include <optional>

struct OrderPrice
{
    double value = 0.0;
    OrderPriceIncludes includes;

    // Nothing when "includes" cannot be read.
    static std::optional<OrderPrice> fromJson(const kx::json::Json& json);
    kx::json::Json toJson() const;

    bool operator==(const OrderPrice&) const = default;
};
