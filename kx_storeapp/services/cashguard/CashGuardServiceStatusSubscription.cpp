/*
 * Folds the observations of single devices into one summary keyed by device id, so a later
 * observation of a device replaces its earlier entry.
 */
#include "services/cashguard/CashGuardServiceStatusSubscription.h"

CashGuardServiceStatusSubscription::CashGuardServiceStatusSubscription(
    std::unique_ptr<CashGuardDeviceStatusSubscription> devices, std::int64_t numDevices)
    : _devices(std::move(devices))
{
    _status.numDevices = numDevices;
    connect(_devices.get(), &CashGuardDeviceStatusSubscription::observed, this,
            [this](const CashGuardDeviceStatusData& data) {
                _status.deviceStatus[data.device.id] = data.status();
                // Slots get a reference to this local copy, which stays valid even if one of them
                // destroys the subscription.
                const CashGuardServiceStatus summary = _status;
                emit statusChanged(summary);
            });
}

CashGuardServiceStatusSubscription::~CashGuardServiceStatusSubscription() = default;
