/*
 * Three whole-number point counts, read from and written to one flat JSON object without a failure
 * result.
 */
#pragma once

#include "kx_json/kx_json_fwd.h"

#include <cstdint>

struct LoyaltyPoints
{
    std::int64_t articles = 0;
    std::int64_t basketValue = 0;
    std::int64_t overall = 0;

    static LoyaltyPoints fromJson(const kx::json::Json& json);
    kx::json::Json toJson() const;

    bool operator==(const LoyaltyPoints&) const = default;
};
