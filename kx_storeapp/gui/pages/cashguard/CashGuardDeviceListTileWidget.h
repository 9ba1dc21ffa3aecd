#pragma once

#include "entities/cashguard/CashGuardDevice.h"
#include "entities/cashguard/CashGuardDeviceStatusData.h"
#include "gui/app/CoalescedRebuild.h"

#include <QCoroTask>
#include <QRgb>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

struct PageContext;
class CashGuardDeviceStatusSubscription;

// One cash device in the page's list ("cgDeviceEntry_<id>"): a dot and a text for its live state
// ("statusDot", "statusText"), name and client id ("titleText"), the POS's link for it with a copy button
// while the HTTP service runs ("linkText", "copyLinkButton"), Edit and Delete, and Login, Test and Logout.
// It follows the device's observations from a subscription of its own. Login and logout keep all three of
// the last buttons disabled for as long as their snack bar shows. Edit, Delete and Test hand a copy of the
// device to the page, which opens the dialogs: an entry may be rebuilt away while one is open.
class CashGuardDeviceListTileWidget : public QWidget
{
    Q_OBJECT
public:
    struct Fields
    {
        CashGuardDevice device{};
        // The setting "cashguard_sim_mode": Test is offered whatever the device's state.
        bool simulation = false;
        // What the entry this one replaces had seen, so that a rebuilt list does not start over at "No data".
        std::optional<CashGuardDeviceStatusData> lastObservation{};
        std::function<void(const CashGuardDevice&)> onTest{};
        std::function<void(const CashGuardDevice&)> onEdit{};
        std::function<void(const CashGuardDevice&)> onDelete{};
    };

    CashGuardDeviceListTileWidget(PageContext& context, Fields fields, QWidget* parent = nullptr);
    ~CashGuardDeviceListTileWidget() override;

    const CashGuardDevice& device() const { return _device; }
    const std::optional<CashGuardDeviceStatusData>& lastObservation() const { return _last; }
    // "http://127.0.0.1:3060/" and the device's id; empty while the HTTP service is stopped.
    QString link() const;
    // The dot's colour for an observation (none yet: nothing).
    static QRgb dotColour(const std::optional<CashGuardDeviceStatusData>& observation);

private:
    void _observe(const CashGuardDeviceStatusData& data);
    void _rebuild();
    QString _stateText() const;
    QCoro::Task<> _logInOrOut(bool login);

    PageContext& _context;
    const CashGuardDevice _device;
    const bool _simulation;
    std::function<void(const CashGuardDevice&)> _onTest;
    std::function<void(const CashGuardDevice&)> _onEdit;
    std::function<void(const CashGuardDevice&)> _onDelete;
    std::optional<CashGuardDeviceStatusData> _last;
    bool _busy = false;
    std::unique_ptr<CashGuardDeviceStatusSubscription> _subscription;
    CoalescedRebuild _rebuildLater;
    QWidget* _content = nullptr;
};
