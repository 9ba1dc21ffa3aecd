// Terminals come back from "ec_terminals.json" and from the copies inside "transactions.json",
// files that anyone can edit: decoding must survive any bytes and be stable after one round.

#include "entities/terminal/EcTerminal.h"

#include "kx_json/kx_json.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parsed = kx::json::parseLimited(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed)
        return 0;
    const EcTerminal first = EcTerminal::fromJson(*parsed);
    const EcTerminal second = EcTerminal::fromJson(first.toJson());
    // Equality is by identifier only, so compare the whole written forms.
    if (first.toJson().dump() != second.toJson().dump() || first.dataHashCode() != second.dataHashCode() ||
        first.valid() != second.valid())
        std::abort();
    if (!second.toFileJson().at("password").get_ref<const std::string&>().empty())
        std::abort();
    (void)first.toString();
    return 0;
}
