#pragma once

#include "entities/cashguard/CashGuardDeviceStatus.h"
#include "gui/app/CoalescedRebuild.h"
#include "gui/app/PageContext.h"
#include "kx_easyzvt/easyzvt_activity_aware.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QRgb>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <set>
#include <string>

class CashGuardServiceStatusSubscription;
class DecoratedCard;
class QLabel;
class QListView;
class QTabWidget;
class TransactionListModel;

// The start page: three status cards (easyZVT, CashGuard, POS interface) over the lists of card and cash
// transactions. Service notifications are gathered and applied once per turn of the event loop; the lists
// are merged row by row, so a running payment never resets what the user scrolled to.
class DashboardWidget : public QWidget, public KxEasyzvtActivityAware
{
    Q_OBJECT
public:
    explicit DashboardWidget(PageContext& context, QWidget* parent = nullptr);
    ~DashboardWidget() override;

    void easyzvtBecameActive() override;
    void easyzvtBecameInactive() override;

    // The colour of a CashGuard summary's highest device status.
    static QRgb cashGuardColour(std::optional<CashGuardDeviceStatus> highestStatus);
    // The number and date formats of the window's language: its catalogue's language with the country of
    // the language setting when the two agree.
    static QLocale windowLocale(const AppLocalizations& texts, AppLanguage language);

signals:
    // The status cards show the services' state as of now.
    void cardsRefreshed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _confirmEasyZvtReset();
    DecoratedCard* _statusCard(const QString& objectName, const QString& title, QLabel*& text,
                               const QString& buttonText, AppRoute route);
    QListView* _transactionList(const QString& objectName, TransactionListModel* model);
    void _refreshCards();
    void _refreshLists();
    // Redraws the entries of the transactions whose result changed since the last turn.
    void _refreshChangedRows();
    void _updateTabTitles();
    void _onHttpChanged();
    void _refreshPosText();
    // The gear turns only while a pending row of the shown list is on screen.
    void _updateGearTick();
    void _onGearTick();
    QListView* _shownList() const;
    // The rows of a list that are at least partly on screen, as [first, last]; first > last when none.
    std::pair<int, int> _visibleRows(const QListView* list) const;

    PageContext& _context;
    CoalescedRebuild _cardsRebuild;
    CoalescedRebuild _listsRebuild;
    CoalescedRebuild _rowsRebuild;
    // The queue's list revision the models hold; a change of one result alone leaves it.
    std::optional<std::uint64_t> _shownListRevision;
    std::set<std::string> _changedTransactionIds;
    CoalescedRebuild _posCallRebuild;
    bool _httpRunning = false;
    bool _pollProvoked = false;
    // What the POS card's line of the last call shows.
    qint64 _shownCallMinute = -1;
    QString _shownCallOrigin;
    std::optional<CashGuardDeviceStatus> _cashGuardStatus;
    std::unique_ptr<CashGuardServiceStatusSubscription> _cashGuardSummary;

    DecoratedCard* _easyZvtCard = nullptr;
    DecoratedCard* _cashGuardCard = nullptr;
    DecoratedCard* _posCard = nullptr;
    QLabel* _easyZvtText = nullptr;
    // Offered while "Aktiv" is left at 1 with no easyZVT running.
    QWidget* _resetEasyZvtButton = nullptr;
    QLabel* _cashGuardText = nullptr;
    QLabel* _posText = nullptr;
    QTabWidget* _tabs = nullptr;
    TransactionListModel* _ezModel = nullptr;
    TransactionListModel* _cgModel = nullptr;
    QListView* _ezList = nullptr;
    QListView* _cgList = nullptr;

    QTimer* _gearTick = nullptr;
    QElapsedTimer _gearClock;
};
