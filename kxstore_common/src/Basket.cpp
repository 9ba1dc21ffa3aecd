/*
 * Reads and writes the basket as one JSON object and leaves the lists and the loyalty part to the
 * records they consist of. A basket without a readable loyalty part yields nothing, whatever else
 * it holds.
 */
#include "kxstore_common/entities/Basket.h"

#include "RecordJson.h"

using kx::json::Json;
namespace detail = kxstore_common::detail;

std::optional<Basket> Basket::fromJson(const Json& json)
{
    // Read before the rest because it alone can make the whole basket fail.
    std::optional<LoyaltySystem> loyaltySystem = detail::requiredRecord<LoyaltySystem>(json, "loyaltySystem");
    if (!loyaltySystem)
        return std::nullopt;
    // Past the check above, so dereferencing loyaltySystem is valid here.
    return Basket{
        .models = detail::recordListFromJson<BasketArticle>(json, "models"),
        .vouchers = detail::recordListFromJson<Voucher>(json, "vouchers"),
        .quantity = kx::json::intFromJson(json, "quantity"),
        .amount = detail::numberFromJson(json, "amount"),
        .loyaltySystem = *loyaltySystem,
        .boxes = detail::recordListFromJson<Box>(json, "boxes"),
    };
}

Json Basket::toJson() const
{
    return Json{
        {"models", detail::recordListToJson(models)},
        {"vouchers", detail::recordListToJson(vouchers)},
        {"quantity", quantity},
        {"amount", amount},
        {"loyaltySystem", loyaltySystem.toJson()},
        {"boxes", detail::recordListToJson(boxes)},
    };
}
