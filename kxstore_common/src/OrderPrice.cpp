/*
 * Reads and writes the order's price: a missing or unreadable "includes" rejects the whole price,
 * while a missing or unusable "value" just reads as 0.0.
 */
#include "kxstore_common/entities/OrderPrice.h"

#include "RecordJson.h"

using kx::json::Json;
namespace detail = kxstore_common::detail;

std::optional<OrderPrice> OrderPrice::fromJson(const Json& json)
{
    std::optional<OrderPriceIncludes> includes = detail::requiredRecord<OrderPriceIncludes>(json, "includes");
    if (!includes)
        return std::nullopt;
    return OrderPrice{.value = detail::numberFromJson(json, "value"), .includes = *includes};
}

Json OrderPrice::toJson() const
{
    return Json{{"value", value}, {"includes", includes.toJson()}};
}
