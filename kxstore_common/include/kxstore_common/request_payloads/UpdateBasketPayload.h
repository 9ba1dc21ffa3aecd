#pragma once

#include "kx_json/kx_json_fwd.h"
#include "kxstore_common/entities/Basket.h"
#include "kxstore_common/entities/Order.h"
#include "kxstore_common/entities/Store.h"

#include <optional>
#include <string>

// The order snapshot that the POS sends for the customer display: basket, totals and the store.
// It is decoded from the POS's basket call and written on, unchanged in meaning, to the display.
struct UpdateBasketPayload
{
    Basket basket;
    Order order;
    Store store;
    std::string paymentQrCodeUrl; // a payment page the display may show as a QR code

    // Nothing when the value is no object or a required inner object is missing or of another kind
    // ("basket", "order", "store" and the objects they require in turn).
    static std::optional<UpdateBasketPayload> fromJson(const kx::json::Json& json);
    kx::json::Json toJson() const;

    bool operator==(const UpdateBasketPayload&) const = default;
};
