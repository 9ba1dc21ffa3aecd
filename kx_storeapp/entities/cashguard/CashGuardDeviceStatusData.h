#pragma once
// One observation of one device: what the availability request said and, when the server answered the
// status request, what the device reported. The status derived from it is what the system acts on.

#include "entities/cashguard/CashGuardAvailability.h"
#include "entities/cashguard/CashGuardDevice.h"
#include "entities/cashguard/CashGuardDeviceStatus.h"
#include "entities/cashguard/CashGuardDeviceStatusResponse.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

struct CashGuardDeviceStatusData
{
    CashGuardDevice device;
    CashGuardAvailability availability = CashGuardAvailability::unknown;
    // Absent when the server was offline, answered the availability with a status other than 200,
    // or the status request itself failed.
    std::optional<CashGuardDeviceStatusResponse> response;

    // The server could not be reached or gave an unexpected HTTP status.
    bool serverIsOffline() const;
    // The server answered both requests and the device does not report deviceFail.
    bool deviceIsOnline() const;
    bool deviceIsOffline() const;
    // Never unknown: a server problem gives serverOffline, a missing or failed device gives deviceFail.
    CashGuardDeviceStatus status() const;

    // Devices compare by id only.
    bool operator==(const CashGuardDeviceStatusData& other) const;
    std::size_t hash() const;
    // The bare name of the status, e.g. "paymentFail".
    std::string toString() const;
};

template <> struct std::hash<CashGuardDeviceStatusData>
{
    std::size_t operator()(const CashGuardDeviceStatusData& data) const noexcept { return data.hash(); }
};
