// Transactions come back from "transactions.json", a file that anyone can edit: decoding must
// survive any bytes and be stable after one round. Equality looks at the identifier only, so the
// written forms are compared.

#include "entities/transaction/Transaction.h"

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
    const Transaction first = Transaction::fromJson(*parsed);
    const kx::json::Json written = first.toJson();
    const Transaction second = Transaction::fromJson(written);
    // The terminal's password is never written, so the first decode is compared as written.
    if (written.dump() != second.toJson().dump() || first.valid() != second.valid() ||
        first.pending() != second.pending() || first.deviceId() != second.deviceId())
        std::abort();
    if (second.terminal && !second.terminal->password.empty())
        std::abort();
    (void)first.toString();
    return 0;
}
