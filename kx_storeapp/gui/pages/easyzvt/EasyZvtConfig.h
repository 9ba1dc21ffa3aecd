#pragma once

#include "gui/app/CoalescedRebuild.h"
#include "kx_easyzvt/easyzvt_activity_aware.h"
#include "kx_easyzvt/easyzvt_reginput.h"
#include "kx_easyzvt/easyzvt_regoutput.h"

#include <QTimer>
#include <QWidget>

#include <chrono>
#include <memory>

struct PageContext;
class InputParamsDatatableWidget;
class OutputParamsDatatableWidget;
class QTabWidget;
class QVBoxLayout;

// The easyZVT page: a card with what the page is for, the activity bar ("activityBar") while easyZVT is
// active, "startButton", "cancelButton", "updateButton" and the installed chip ("installedChip"), and under it
// the tabs ("paramTabs") with the input table ("inputScroll") and the output table ("outputScroll").
//
// Start and Cancel belong to the transaction queue while it has a card job: the page holds them and says why
// ("busyText"). Start with easyZVT installed first asks ("confirmDialog"), showing the job the registry holds.
//
// Every change notification reloads the registry values; the rebuild runs later from the event loop, never
// inside the notification. While shown, the page also looks at the registry every second, so that a job
// started or values changed elsewhere show without Update: the activity, the editors' state and the values.
// The tables stay and show the new values in their rows, so a reload keeps the scroll positions and the
// keyboard focus.
class EasyZvtConfig : public QWidget, public KxEasyzvtActivityAware
{
    Q_OBJECT
public:
    // How often the shown page looks for changes made outside it.
    static constexpr std::chrono::milliseconds registryCheckInterval{1000};

    explicit EasyZvtConfig(PageContext& context, QWidget* parent = nullptr);
    ~EasyZvtConfig() override;

    void easyzvtBecameActive() override;
    void easyzvtBecameInactive() override;

    // Reads all values from the registry and shows them, as the update button does.
    void reload();

    // A registry amount in cents as the window's language writes money, with the currency: "12,50 EUR".
    static QString amountText(std::int64_t cents, const QString& currency, const QString& localeName);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void _reloadEasyZvtState();
    void _checkRegistry();
    void _rebuild();
    QWidget* _buildRegistryCard();
    // The transaction queue has a card job: easyZVT is not the page's to start or stop.
    bool _queueOwnsEasyZvt() const;

    void _onStart();
    void _confirmStart(const kx::easyzvt::EasyZvtRegInput& job);
    void _onCancel();

    PageContext& _context;
    CoalescedRebuild _rebuildLater;
    QTimer _registryCheck;

    bool _ezInstalled = false;
    bool _ezActive = false;
    bool _queueBusy = false;
    kx::easyzvt::EasyZvtRegInput _ezRegInput;
    std::shared_ptr<const kx::easyzvt::EasyZvtRegOutput> _ezRegOutput;

    QVBoxLayout* _column;
    QWidget* _registryCard = nullptr;
    QTabWidget* _tabs;
    InputParamsDatatableWidget* _inputTable = nullptr;
    OutputParamsDatatableWidget* _outputTable = nullptr;
};
