// Start request bodies come straight from the network: decoding must survive any bytes and be
// stable after one round.

#include "entities/transaction/TransactionStartRequest.h"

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
    const TransactionStartRequest first = TransactionStartRequest::fromJson(*parsed);
    const TransactionStartRequest second = TransactionStartRequest::fromJson(first.toJson());
    if (!(first == second) || first.hash() != second.hash() || first.valid() != second.valid() ||
        first.toJson().dump() != second.toJson().dump())
        std::abort();
    (void)first.toString();
    return 0;
}
