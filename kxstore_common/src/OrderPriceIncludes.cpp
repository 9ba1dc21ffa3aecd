/*
 * Converts the four surcharge parts of an order price, each a DoubleValue object of its own, and
 * fails as a whole when one of them cannot be read.
 */
#include "kxstore_common/entities/OrderPriceIncludes.h"

#include "RecordJson.h"

using kx::json::Json;
namespace detail = kxstore_common::detail;

std::optional<OrderPriceIncludes> OrderPriceIncludes::fromJson(const Json& json)
{
    std::optional<DoubleValue> shipping = detail::requiredRecord<DoubleValue>(json, "shipping");
    std::optional<DoubleValue> tip = detail::requiredRecord<DoubleValue>(json, "tip");
    std::optional<DoubleValue> donation = detail::requiredRecord<DoubleValue>(json, "donation");
    std::optional<DoubleValue> paymentFee = detail::requiredRecord<DoubleValue>(json, "paymentFee");
    // A part worth nothing must still be an object: "tip":{} reads as 0.0, while "tip":0 rejects
    // the record.
    if (!shipping || !tip || !donation || !paymentFee)
        return std::nullopt;
    return OrderPriceIncludes{.shipping = *shipping, .tip = *tip, .donation = *donation, .paymentFee = *paymentFee};
}

Json OrderPriceIncludes::toJson() const
{
    return Json{
        {"shipping", shipping.toJson()},
        {"tip", tip.toJson()},
        {"donation", donation.toJson()},
        {"paymentFee", paymentFee.toJson()},
    };
}
