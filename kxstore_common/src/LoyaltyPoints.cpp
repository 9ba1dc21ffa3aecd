/*
 * Converts the three point counts to and from JSON. The overall count is taken as sent and is not
 * calculated from the other two.
 */
#include "kxstore_common/entities/LoyaltyPoints.h"

#include "kx_json/kx_json.h"

using kx::json::Json;

LoyaltyPoints LoyaltyPoints::fromJson(const Json& json)
{
    return LoyaltyPoints{
        .articles = kx::json::intFromJson(json, "articles"),
        .basketValue = kx::json::intFromJson(json, "basketValue"),
        .overall = kx::json::intFromJson(json, "overall"),
    };
}

Json LoyaltyPoints::toJson() const
{
    return Json{{"articles", articles}, {"basketValue", basketValue}, {"overall", overall}};
}
