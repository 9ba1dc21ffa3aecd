/*
 * Converts an order between JSON and its record, where only "amount" can make fromJson fail. The
 * other members fall back to defaults, and toJson writes all seven members even when they are
 * empty.
 */
#include "kxstore_common/entities/Order.h"

#include "RecordJson.h"

using kx::json::Json;
namespace detail = kxstore_common::detail;

std::optional<Order> Order::fromJson(const Json& json)
{
    std::optional<OrderPrice> amount = detail::requiredRecord<OrderPrice>(json, "amount");
    if (!amount)
        return std::nullopt;
    // One unreadable entry empties publicFileUrls, and an infinite or NaN changeAmount becomes
    // 0.0, but neither rejects the order.
    return Order{
        .amount = *amount,
        .currency = kx::json::stringFromJson(json, "currency"),
        .currencyCode = kx::json::stringFromJson(json, "currencyCode"),
        .comment = kx::json::stringFromJson(json, "comment"),
        .minOrderAmount = kx::json::intFromJson(json, "minOrderAmount"),
        .changeAmount = detail::numberFromJson(json, "changeAmount"),
        .publicFileUrls = detail::recordListFromJson<FileUrl>(json, "publicFileUrls"),
    };
}

Json Order::toJson() const
{
    return Json{
        {"amount", amount.toJson()},
        {"currency", currency},
        {"currencyCode", currencyCode},
        {"comment", comment},
        {"minOrderAmount", minOrderAmount},
        {"changeAmount", changeAmount},
        {"publicFileUrls", detail::recordListToJson(publicFileUrls)},
    };
}
