/*
 * Carries the basket part of an order snapshot: lines, vouchers and boxes beside totals and
 * loyalty points. Of these, fromJson insists on the loyalty part alone, so it returns an optional,
 * while toJson has no failure result.
 */
#pragma once

#include "kx_json/kx_json_fwd.h"
#include "kxstore_common/entities/BasketArticle.h"
#include "kxstore_common/entities/Box.h"
#include "kxstore_common/entities/LoyaltySystem.h"
#include "kxstore_common/entities/Voucher.h"

#include <cstdint>
#include <optional>
#include <vector>

struct Basket
{
    std::vector<BasketArticle> models;
    std::vector<Voucher> vouchers;
    std::int64_t quantity = 0;
    double amount = 0.0;
    LoyaltySystem loyaltySystem;
    std::vector<Box> boxes;

    // Nothing when "loyaltySystem" cannot be read.
    static std::optional<Basket> fromJson(const kx::json::Json& json);
    kx::json::Json toJson() const;

    bool operator==(const Basket&) const = default;
};
