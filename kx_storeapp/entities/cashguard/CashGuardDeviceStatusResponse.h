#pragma once
// The decoded JSON body of the server's status answer for one device.

#include "entities/cashguard/CashGuardDeviceExternalStatus.h"
#include "entities/cashguard/CashGuardDeviceWebStatus.h"
#include "kx_json/kx_json_fwd.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class CashGuardDeviceStatusResponse : public kx::json::KxJsonEncodable
{
public:
    CashGuardDeviceWebStatus webStatus = CashGuardDeviceWebStatus::ok;
    CashGuardDeviceExternalStatus externalStatus = CashGuardDeviceExternalStatus::deviceFail;
    // Cents paid out as change.
    std::int64_t changeDispensed = 0;
    // Cents put in by the customer.
    std::int64_t insertedAmount = 0;
    std::int64_t errorCode = 0;
    // The transaction id of the payment the device is handling.
    std::string tID;

    CashGuardDeviceStatusResponse() = default;
    CashGuardDeviceStatusResponse(CashGuardDeviceWebStatus webStatus, CashGuardDeviceExternalStatus externalStatus,
                                  std::int64_t changeDispensed, std::int64_t insertedAmount, std::int64_t errorCode,
                                  std::string tID);

    // Integers may come as numbers or as texts holding one; anything unusable reads as 0, so a
    // missing "externalStatus" means deviceFail. Unlisted codes decode to unknown.
    static CashGuardDeviceStatusResponse fromJson(const kx::json::Json& json);
    // The server's own form: the six members with the statuses as wire codes.
    kx::json::Json toJson() const override;

    bool operator==(const CashGuardDeviceStatusResponse& other) const;
    std::size_t hash() const;
    // The display form of the external status, e.g. "PaymentOngoing".
    std::string toString() const;
};

template <> struct std::hash<CashGuardDeviceStatusResponse>
{
    std::size_t operator()(const CashGuardDeviceStatusResponse& response) const noexcept { return response.hash(); }
};
