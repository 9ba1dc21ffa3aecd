// Decodes the server's status answer, checks the encode/decode round trip and that the status derived
// from it is never unknown, whatever the server sends.
#include "entities/cashguard/CashGuardDeviceStatusData.h"
#include "entities/cashguard/CashGuardDeviceStatusResponse.h"
#include "entities/cashguard/CashGuardServiceStatus.h"
#include "kx_json/kx_json.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// Returns 0 for input that passes or cannot be parsed; a broken rule ends in abort(), which
// libFuzzer reports together with the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<kx::json::Json> json =
        kx::json::parseLimited(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json)
        return 0;
    const CashGuardDeviceStatusResponse first = CashGuardDeviceStatusResponse::fromJson(*json);
    const std::string text = first.toJson().dump();
    // Starts again from the encoded form, not from the input: a lenient input such as
    // "webStatus":"2" is written back as the number 2, so only this second pass can be held to an
    // exact match.
    const CashGuardDeviceStatusResponse second = CashGuardDeviceStatusResponse::fromJson(first.toJson());
    if (!(second == first) || second.toJson().dump() != text || second.hash() != first.hash())
        std::abort();
    if (first.toString().empty())
        std::abort();

    CashGuardServiceStatus summary;
    for (CashGuardAvailability availability : {CashGuardAvailability::available, CashGuardAvailability::unavailable,
                                               CashGuardAvailability::serverOffline, CashGuardAvailability::unknown}) {
        const CashGuardDeviceStatusData observation{CashGuardDevice("id", "name", "cId"), availability, first};
        const CashGuardDeviceStatus status = observation.status();
        // Equal answers would mean that the device is both online and offline, or neither.
        if (status == CashGuardDeviceStatus::unknown || observation.deviceIsOnline() == observation.deviceIsOffline())
            std::abort();
        summary.deviceStatus[std::string(name(availability))] = status;
    }
    // The map holds four entries by now, so the unknown that an empty summary gives cannot be the
    // cause here.
    if (summary.highestStatus() == CashGuardDeviceStatus::unknown)
        std::abort();
    return 0;
}
