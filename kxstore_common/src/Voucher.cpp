/*
 * Reads and writes a voucher; amounts may be negative, as with -10.0 for a discount, and unusable
 * members take defaults instead of failing.
 */
#include "kxstore_common/entities/Voucher.h"

#include "RecordJson.h"

using kx::json::Json;

Voucher Voucher::fromJson(const Json& json)
{
    return Voucher{
        .name = kx::json::stringFromJson(json, "name"),
        .amount = kxstore_common::detail::numberFromJson(json, "amount"),
        .quantity = kx::json::intFromJson(json, "quantity"),
    };
}

Json Voucher::toJson() const
{
    return Json{{"name", name}, {"amount", amount}, {"quantity", quantity}};
}
