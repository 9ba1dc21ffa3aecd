/*
 * Reads and writes a topping; fromJson cannot report failure, so unusable members take defaults,
 * and an infinite or NaN amount becomes 0.0.
 */
#include "kxstore_common/entities/Topping.h"

#include "RecordJson.h"

using kx::json::Json;

Topping Topping::fromJson(const Json& json)
{
    return Topping{
        .name = kx::json::stringFromJson(json, "name"),
        .quantity = kx::json::intFromJson(json, "quantity"),
        .amount = kxstore_common::detail::numberFromJson(json, "amount"),
    };
}

Json Topping::toJson() const
{
    return Json{{"name", name}, {"quantity", quantity}, {"amount", amount}};
}
