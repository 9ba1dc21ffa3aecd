#include "services/cashguard/CashGuardDeviceStatusSubscription.h"

#include "services/cashguard/CashGuardService.h"

CashGuardDeviceStatusSubscription::CashGuardDeviceStatusSubscription(CashGuardService& service) : m_service(&service)
{
}

CashGuardDeviceStatusSubscription::~CashGuardDeviceStatusSubscription()
{
    if (m_service)
        m_service->_removeListener(this);
}
