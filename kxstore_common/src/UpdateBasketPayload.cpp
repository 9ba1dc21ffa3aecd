/*
 * Decodes the body of a basket update from its three required objects and encodes it again. A
 * failure deep inside, such as a missing "shipping", travels up through the order to an empty
 * result here.
 */
#include "kxstore_common/request_payloads/UpdateBasketPayload.h"

#include "RecordJson.h"

#include <utility>

using kx::json::Json;
namespace detail = kxstore_common::detail;

std::optional<UpdateBasketPayload> UpdateBasketPayload::fromJson(const Json& json)
{
    std::optional<Basket> basket = detail::requiredRecord<Basket>(json, "basket");
    if (!basket)
        return std::nullopt;
    std::optional<Order> order = detail::requiredRecord<Order>(json, "order");
    if (!order)
        return std::nullopt;
    std::optional<Store> store = detail::requiredRecord<Store>(json, "store");
    if (!store)
        return std::nullopt;
    // All three optionals were checked above and are not used again, so their contents can be
    // moved out.
    return UpdateBasketPayload{
        .basket = std::move(*basket),
        .order = std::move(*order),
        .store = std::move(*store),
        .paymentQrCodeUrl = kx::json::stringFromJson(json, "paymentQrCodeUrl"),
    };
}

Json UpdateBasketPayload::toJson() const
{
    return Json{
        {"basket", basket.toJson()},
        {"order", order.toJson()},
        {"store", store.toJson()},
        {"paymentQrCodeUrl", paymentQrCodeUrl},
    };
}
