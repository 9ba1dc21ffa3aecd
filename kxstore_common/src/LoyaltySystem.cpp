/*
 * Reads and writes the loyalty record: fromJson fails when "points" is no object or LoyaltyPoints
 * rejects it, and toJson nests the points again.
 */
#include "kxstore_common/entities/LoyaltySystem.h"

#include "RecordJson.h"

using kx::json::Json;

std::optional<LoyaltySystem> LoyaltySystem::fromJson(const Json& json)
{
    std::optional<LoyaltyPoints> points = kxstore_common::detail::requiredRecord<LoyaltyPoints>(json, "points");
    if (!points)
        return std::nullopt;
    return LoyaltySystem{.points = *points};
}

Json LoyaltySystem::toJson() const
{
    return Json{{"points", points.toJson()}};
}
