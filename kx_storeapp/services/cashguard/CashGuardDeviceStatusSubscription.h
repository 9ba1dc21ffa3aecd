#pragma once

#include "entities/cashguard/CashGuardDeviceStatusData.h"

#include <QObject>
#include <QPointer>

class CashGuardService;

// One listener of the device status stream: every observation of every polling pass arrives through
// observed(). The service polls the server only while at least one of these exists; destroying it is
// how the listener leaves.
class CashGuardDeviceStatusSubscription : public QObject
{
    Q_OBJECT
public:
    ~CashGuardDeviceStatusSubscription() override;

signals:
    void observed(const CashGuardDeviceStatusData& data);

private:
    friend class CashGuardService;
    explicit CashGuardDeviceStatusSubscription(CashGuardService& service);

    QPointer<CashGuardService> _service;
};
