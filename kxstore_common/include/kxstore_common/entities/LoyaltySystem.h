/*
 * Wraps the loyalty points in an object of their own; the points are required, so reading gives an
 * optional.
 */
#pragma once

#include "kx_json/kx_json_fwd.h"
#include "kxstore_common/entities/LoyaltyPoints.h"

#include <optional>

struct LoyaltySystem
{
    LoyaltyPoints points;

    // Nothing when "points" is no object.
    static std::optional<LoyaltySystem> fromJson(const kx::json::Json& json);
    kx::json::Json toJson() const;

    bool operator==(const LoyaltySystem&) const = default;
};
