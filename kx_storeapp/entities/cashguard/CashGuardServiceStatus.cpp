/*
 * Reduces the device map to its highest-ranked status, worked out anew on each call. Equality and
 * hash use that result, so a change in a lower-ranked device goes unnoticed.
 */
#include "entities/cashguard/CashGuardServiceStatus.h"

#include "entities/cashguard/HashCombine.h"

CashGuardDeviceStatus CashGuardServiceStatus::highestStatus() const
{
    CashGuardDeviceStatus highest = CashGuardDeviceStatus::unknown;
    for (const auto& [id, status] : deviceStatus) {
        // With deviceFail (2) and deviceReady (4) the result is deviceReady.
        if (rank(status) >= rank(highest))
            highest = status;
    }
    return highest;
}

bool CashGuardServiceStatus::operator==(const CashGuardServiceStatus& other) const
{
    return numDevices == other.numDevices && highestStatus() == other.highestStatus();
}

std::size_t CashGuardServiceStatus::hash() const
{
    return cashguard::detail::hashFields(numDevices, highestStatus());
}

std::string CashGuardServiceStatus::toString() const
{
    // The leading "::" is needed because the member toString() hides the free function.
    return "CashGuardServiceStatus{numDevices: " + std::to_string(numDevices) +
           ", highestStatus: " + ::toString(highestStatus()) + "}";
}
