#pragma once

#include "entities/cashguard/CashGuardConfig.h"
#include "entities/cashguard/CashGuardDevice.h"
#include "entities/cashguard/CashGuardDeviceStatusData.h"
#include "gui/widgets/EntryListPage.h"

#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct PageContext;

// The CashGuard page: the server's endpoint ("endpointUrlText"), the buttons to configure the server
// ("configureButton") and to create a device ("createDeviceButton"), the simulation switch ("simModeSwitch"),
// and the devices sorted by name ("cgDeviceList"), or a note that there is none ("noDevicesText"). Rebuilt when
// the CashGuard service or the HTTP service changes, and when the switch is flipped. Dialogs are window-modal
// children of the page, opened without a loop of their own; each works on a copy.
class CashGuardPageWidget : public EntryListPage
{
    Q_OBJECT
public:
    explicit CashGuardPageWidget(PageContext& context, QWidget* parent = nullptr);

    // The name proposed for a new device: the default name, or it with the first free number from the
    // count of devices on.
    static std::string proposedName(const std::string& defaultName, const std::vector<CashGuardDevice>& devices);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void takeOver(const QWidget* old) override;
    QWidget* buildTopCard(QWidget* parent) override;
    QWidget* buildListCard(QWidget* parent) override;

    QCoro::Task<> _configure();
    QCoro::Task<> _apply(CashGuardConfig config, std::optional<QString> password);
    // Edits a copy of `stored`, or a new device without it.
    void _openForm(const CashGuardDevice* stored);
    void _confirmDelete(const CashGuardDevice& device);
    void _openTest(const CashGuardDevice& device);
    void _confirmPayout(const CashGuardDevice& device, std::int64_t cents);
    void _queueTest(const CashGuardDevice& device, std::int64_t cents);

    PageContext& _context;
    // The HTTP service's link as the page shows it.
    QString _shownLink;
    bool _configuring = false;
    bool _shownOnce = false;
    // What the entries had seen, handed from the old list to the new one during a rebuild.
    std::map<std::string, CashGuardDeviceStatusData> _seen;
};
