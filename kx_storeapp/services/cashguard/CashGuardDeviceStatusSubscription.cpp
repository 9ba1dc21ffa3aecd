#include "services/cashguard/CashGuardDeviceStatusSubscription.h"

#include "services/cashguard/CashGuardService.h"

CashGuardDeviceStatusSubscription::CashGuardDeviceStatusSubscription(CashGuardService& service) : _service(&service) {}

CashGuardDeviceStatusSubscription::~CashGuardDeviceStatusSubscription()
{
    if (_service)
        _service->_removeListener(this);
}
