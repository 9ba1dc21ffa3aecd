#pragma once
// Summary of all devices for the dashboard.

#include "entities/cashguard/CashGuardDeviceStatus.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

struct CashGuardServiceStatus
{
    // Devices configured when the summary was subscribed; not updated afterwards.
    std::int64_t numDevices = 0;
    // Latest status of each device observed so far, by device id.
    std::map<std::string, CashGuardDeviceStatus> deviceStatus;

    // The highest-ranked status in the map, unknown when it is empty.
    CashGuardDeviceStatus highestStatus() const;

    // Compares numDevices and highestStatus only; the maps may differ.
    bool operator==(const CashGuardServiceStatus& other) const;
    std::size_t hash() const;
    std::string toString() const;
};

template <> struct std::hash<CashGuardServiceStatus>
{
    std::size_t operator()(const CashGuardServiceStatus& status) const noexcept { return status.hash(); }
};
