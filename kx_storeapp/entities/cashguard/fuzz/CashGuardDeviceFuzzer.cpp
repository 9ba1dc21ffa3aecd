// Decodes devices as kept in the device list file ({"all": [...]}) or embedded in a transaction, and
// checks that encoding and decoding again gives the same device.
#include "entities/cashguard/CashGuardDevice.h"
#include "kx_json/kx_json.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {
void roundTrip(const kx::json::Json& json)
{
    const CashGuardDevice first = CashGuardDevice::fromJson(json);
    const std::string text = first.toJson().dump();
    const CashGuardDevice second = CashGuardDevice::fromJson(first.toJson());
    // Equality looks at the id only, so the texts show whether name and cId survived as well.
    if (!(second == first) || second.toJson().dump() != text || second.dataHashCode() != first.dataHashCode())
        std::abort();
    const std::optional<kx::json::Json> reparsed = kx::json::parseLimited(text);
    if (!reparsed || CashGuardDevice::fromJson(*reparsed).toJson().dump() != text)
        std::abort();
    if (first.valid() != (!first.name.empty() && !first.cId.empty()))
        std::abort();
    (void)first.toString();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<kx::json::Json> json =
        kx::json::parseLimited(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json)
        return 0;
    roundTrip(*json);
    if (json->is_object() && json->contains("all") && (*json)["all"].is_array()) {
        for (const kx::json::Json& element : (*json)["all"])
            roundTrip(element);
    }
    return 0;
}
