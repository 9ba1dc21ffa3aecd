// Bodies of the POS's basket call, as they arrive over HTTP: decode the payload, encode it, decode
// the encoding again. The second decoding must encode to the very same text, and so must the
// display message that carries it.

#include "kx_json/kx_json.h"
#include "kxstore_common/customer_display_payloads/CustomerDisplayMessage.h"
#include "kxstore_common/request_payloads/UpdateBasketPayload.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

using kx::json::Json;

namespace {
void require(bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<Json> body =
        kx::json::parseLimited(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!body)
        return 0;
    // The POS wraps the payload as {"action": ..., "payload": {...}}; anything else is tried as a bare payload.
    const Json& source = body->is_object() && body->contains("payload") ? body->at("payload") : *body;

    const std::optional<UpdateBasketPayload> first = UpdateBasketPayload::fromJson(source);
    if (!first)
        return 0;
    const std::string text = first->toJson().dump();

    const std::optional<Json> reparsed = kx::json::parseLimited(text);
    require(reparsed.has_value());
    const std::optional<UpdateBasketPayload> second = UpdateBasketPayload::fromJson(*reparsed);
    require(second.has_value());
    require(second->toJson().dump() == text);

    const std::string message = CustomerDisplayMessage(CustomerDisplayState::displayOrderInfo, *first).toJson().dump();
    const std::optional<Json> messageJson = kx::json::parseLimited(message);
    require(messageJson.has_value());
    require(CustomerDisplayMessage::fromJson(*messageJson).toJson().dump() == message);
    return 0;
}
