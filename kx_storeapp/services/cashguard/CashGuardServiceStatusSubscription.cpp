#include "services/cashguard/CashGuardServiceStatusSubscription.h"

CashGuardServiceStatusSubscription::CashGuardServiceStatusSubscription(
    std::unique_ptr<CashGuardDeviceStatusSubscription> devices, std::int64_t numDevices)
    : m_devices(std::move(devices))
{
    m_status.numDevices = numDevices;
    connect(m_devices.get(), &CashGuardDeviceStatusSubscription::observed, this,
            [this](const CashGuardDeviceStatusData& data) {
                m_status.deviceStatus[data.device.id] = data.status();
                const CashGuardServiceStatus summary = m_status;
                emit statusChanged(summary);
            });
}

CashGuardServiceStatusSubscription::~CashGuardServiceStatusSubscription() = default;
