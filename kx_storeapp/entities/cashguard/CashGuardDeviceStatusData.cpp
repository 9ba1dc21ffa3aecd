/*
 * Derives one status from an availability answer and an optional device response. status() asks
 * about the server first and the device second, and looks at the reported state only when both
 * checks pass.
 */
#include "entities/cashguard/CashGuardDeviceStatusData.h"

#include "entities/cashguard/HashCombine.h"

bool CashGuardDeviceStatusData::serverIsOffline() const
{
    // A refused login counts as offline too, although the server did answer.
    return availability == CashGuardAvailability::serverOffline || availability == CashGuardAvailability::unknown ||
           availability == CashGuardAvailability::unauthorized;
}

bool CashGuardDeviceStatusData::deviceIsOnline() const
{
    const bool answered =
        availability == CashGuardAvailability::available || availability == CashGuardAvailability::unavailable;
    // The availability "unavailable" is accepted here, so a device busy with a payment still
    // counts as online.
    return answered && response && response->externalStatus != CashGuardDeviceExternalStatus::deviceFail;
}

bool CashGuardDeviceStatusData::deviceIsOffline() const
{
    return !deviceIsOnline();
}

CashGuardDeviceStatus CashGuardDeviceStatusData::status() const
{
    if (serverIsOffline())
        return CashGuardDeviceStatus::serverOffline;
    if (deviceIsOffline())
        return CashGuardDeviceStatus::deviceFail;
    // Reading response needs no test here, because without one deviceIsOffline() is true and the
    // method has already returned. For example, unavailable with paymentOngoing gives
    // paymentOngoing, while serverOffline wins over any response.
    switch (response->externalStatus) {
    case CashGuardDeviceExternalStatus::deviceReady:
        return CashGuardDeviceStatus::deviceReady;
    case CashGuardDeviceExternalStatus::paymentOngoing:
        return CashGuardDeviceStatus::paymentOngoing;
    case CashGuardDeviceExternalStatus::paymentSuccess:
        return CashGuardDeviceStatus::paymentSuccess;
    case CashGuardDeviceExternalStatus::paymentFail:
        return CashGuardDeviceStatus::paymentFail;
    case CashGuardDeviceExternalStatus::deviceLoggedOut:
        return CashGuardDeviceStatus::deviceLoggedOut;
    // An unknown state passes deviceIsOnline() but still ends as deviceFail here.
    case CashGuardDeviceExternalStatus::deviceFail:
    case CashGuardDeviceExternalStatus::unknown:
        break;
    }
    return CashGuardDeviceStatus::deviceFail;
}

bool CashGuardDeviceStatusData::operator==(const CashGuardDeviceStatusData& other) const
{
    return device == other.device && availability == other.availability && response == other.response;
}

std::size_t CashGuardDeviceStatusData::hash() const
{
    // An absent response adds 0, and the device adds its id hash only, so the result follows
    // operator==.
    const std::size_t responseHash = response ? response->hash() : 0;
    return cashguard::detail::hashCombine(cashguard::detail::hashFields(device, availability), responseHash);
}

std::string CashGuardDeviceStatusData::toString() const
{
    return std::string(name(status()));
}
