#pragma once

#include "app/CoalescedRebuild.h"
#include "kx_easyzvt/easyzvt_activity_aware.h"
#include "kx_easyzvt/easyzvt_reginput.h"
#include "kx_easyzvt/easyzvt_regoutput.h"

#include <QWidget>

#include <memory>
#include <optional>

struct PageContext;
class QScrollArea;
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
// inside the notification, and a table is built anew only when what it shows has changed.
class EasyZvtConfig : public QWidget, public KxEasyzvtActivityAware
{
    Q_OBJECT
public:
    explicit EasyZvtConfig(PageContext& context, QWidget* parent = nullptr);
    ~EasyZvtConfig() override;

    void easyzvtBecameActive() override;
    void easyzvtBecameInactive() override;

    // Reads all values from the registry and builds both tables anew, as the update button does.
    void reload();

    // A registry amount in cents as the window's language writes money, with the currency: "12,50 EUR".
    static QString amountText(std::int64_t cents, const QString& currency, const QString& localeName);

private:
    void _reloadEasyZvtState(bool rebuildTables);
    void _rebuild(bool rebuildTables);
    QWidget* _buildRegistryCard();
    void _setTable(QScrollArea* scroll, QWidget* table);
    // The transaction queue has a card job: easyZVT is not the page's to start or stop.
    bool _queueOwnsEasyZvt() const;

    void _onStart();
    void _confirmStart(const kx::easyzvt::EasyZvtRegInput& job);
    void _onCancel();

    PageContext& _context;
    CoalescedRebuild _rebuildLater;

    bool _ezInstalled = false;
    bool _ezActive = false;
    bool _queueBusy = false;
    // The next reload builds both tables anew (the update button asked for it).
    bool _forceTables = false;
    kx::easyzvt::EasyZvtRegInput _ezRegInput;
    std::shared_ptr<const kx::easyzvt::EasyZvtRegOutput> _ezRegOutput;

    QVBoxLayout* _column;
    QWidget* _registryCard = nullptr;
    QTabWidget* _tabs;
    QScrollArea* _inputScroll;
    QScrollArea* _outputScroll;
    // What the tables show now; a rebuild that finds the same leaves them (and an edit under way) alone.
    std::optional<kx::easyzvt::EasyZvtRegInput> _shownInput;
    bool _shownEditable = false;
    std::shared_ptr<const kx::easyzvt::EasyZvtRegOutput> _shownOutput;
};
