// Decodes a configuration as stored in the preferences and checks that encoding and decoding again
// gives the same configuration.
#include "entities/cashguard/CashGuardConfig.h"
#include "kx_json/kx_json.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<kx::json::Json> json =
        kx::json::parseLimited(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json)
        return 0;
    const CashGuardConfig first = CashGuardConfig::fromJson(*json);
    const std::string text = first.toJson().dump();
    const CashGuardConfig second = CashGuardConfig::fromJson(first.toJson());
    if (!(second == first) || second.toJson().dump() != text || second.hash() != first.hash())
        std::abort();
    // The stored text must decode to the same configuration, as it does when the service starts.
    const std::optional<kx::json::Json> reparsed = kx::json::parseLimited(text);
    if (!reparsed || !(CashGuardConfig::fromJson(*reparsed) == first))
        std::abort();
    if (first.valid() && first.endpointUrl().rfind("http://", 0) != 0)
        std::abort();
    (void)first.toString();
    return 0;
}
