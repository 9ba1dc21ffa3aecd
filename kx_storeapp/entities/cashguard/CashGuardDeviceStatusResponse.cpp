/*
 * Decodes the server's status answer into typed fields and encodes it again. The two status
 * members pass through their code tables, the amounts and the error code stay plain integers, and
 * equality and hash cover all six fields.
 */
#include "entities/cashguard/CashGuardDeviceStatusResponse.h"

#include "entities/cashguard/HashCombine.h"
#include "kx_json/kx_json.h"

#include <utility>

CashGuardDeviceStatusResponse::CashGuardDeviceStatusResponse(CashGuardDeviceWebStatus webStatus,
                                                             CashGuardDeviceExternalStatus externalStatus,
                                                             std::int64_t changeDispensed, std::int64_t insertedAmount,
                                                             std::int64_t errorCode, std::string tID)
    : webStatus(webStatus), externalStatus(externalStatus), changeDispensed(changeDispensed),
      insertedAmount(insertedAmount), errorCode(errorCode), tID(std::move(tID))
{
}

CashGuardDeviceStatusResponse CashGuardDeviceStatusResponse::fromJson(const kx::json::Json& json)
{
    // The last three integers share one type, so swapping two of them would still compile; their
    // order must match the constructor. A body with only "externalStatus" 3 and "insertedAmount"
    // 500 gives ok, paymentSuccess, 500 cents inserted, zeros elsewhere and an empty tID.
    return CashGuardDeviceStatusResponse(
        cashGuardDeviceWebStatusFromCode(kx::json::intFromJson(json, "webStatus", 0)),
        cashGuardDeviceExternalStatusFromCode(kx::json::intFromJson(json, "externalStatus", 0)),
        kx::json::intFromJson(json, "changeDispensed", 0), kx::json::intFromJson(json, "insertedAmount", 0),
        kx::json::intFromJson(json, "errorCode", 0), kx::json::stringFromJson(json, "tID"));
}

kx::json::Json CashGuardDeviceStatusResponse::toJson() const
{
    kx::json::Json json = kx::json::Json::object();
    // A status that was decoded from an unlisted code is written as -1, not as the number
    // received.
    json["webStatus"] = code(webStatus);
    json["externalStatus"] = code(externalStatus);
    json["changeDispensed"] = changeDispensed;
    json["insertedAmount"] = insertedAmount;
    json["errorCode"] = errorCode;
    json["tID"] = tID;
    return json;
}

bool CashGuardDeviceStatusResponse::operator==(const CashGuardDeviceStatusResponse& other) const
{
    return webStatus == other.webStatus && externalStatus == other.externalStatus &&
           changeDispensed == other.changeDispensed && insertedAmount == other.insertedAmount &&
           errorCode == other.errorCode && tID == other.tID;
}

std::size_t CashGuardDeviceStatusResponse::hash() const
{
    return cashguard::detail::hashFields(webStatus, externalStatus, changeDispensed, insertedAmount, errorCode, tID);
}

std::string CashGuardDeviceStatusResponse::toString() const
{
    // Two unequal responses can print the same text: paymentFail gives "PaymentFail" whatever the
    // error code or amounts are.
    return displayName(externalStatus);
}
