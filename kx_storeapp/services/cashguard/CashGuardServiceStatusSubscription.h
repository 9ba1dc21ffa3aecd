#pragma once

#include "entities/cashguard/CashGuardServiceStatus.h"
#include "services/cashguard/CashGuardDeviceStatusSubscription.h"

#include <QObject>

#include <memory>

// One subscriber's summary of all devices, built on its own device status subscription. The number
// of devices is the one at subscription and stays so; each observation updates the map and sends a
// new summary. Nothing is sent before the first observation. Destroying it leaves the device stream.
class CashGuardServiceStatusSubscription : public QObject
{
    Q_OBJECT
public:
    ~CashGuardServiceStatusSubscription() override;

    std::int64_t numDevices() const { return _status.numDevices; }

signals:
    void statusChanged(const CashGuardServiceStatus& status);

private:
    friend class CashGuardService;
    CashGuardServiceStatusSubscription(std::unique_ptr<CashGuardDeviceStatusSubscription> devices,
                                       std::int64_t numDevices);

    std::unique_ptr<CashGuardDeviceStatusSubscription> _devices;
    CashGuardServiceStatus _status;
};
