#pragma once

#include "entities/terminal/EcTerminal.h"
#include "gui/app/CoalescedRebuild.h"

#include <QWidget>

#include <functional>

struct PageContext;
class ElidedLabel;
class QToolButton;
class TerminalStatusIcon;

// One terminal in the page's list ("terminalEntry_<terminalId>"): the status icon, name and cash point, the
// POS's link for the terminal with a copy button while the HTTP service runs (following its port in place), the
// connection, and the buttons
// Test, Edit and Delete. The buttons hand a copy of the terminal to the page, which opens the dialogs: an
// entry may be rebuilt away while one is open.
class TerminalListTileWidget : public QWidget
{
    Q_OBJECT
public:
    struct Fields
    {
        EcTerminal terminal{};
        // Edit and Delete wait until the terminal list is read.
        bool editable = true;
        std::function<void(const EcTerminal&)> onTest{};
        std::function<void(const EcTerminal&)> onEdit{};
        std::function<void(const EcTerminal&)> onDelete{};
    };

    TerminalListTileWidget(PageContext& context, Fields fields, QWidget* parent = nullptr);

    // "http://127.0.0.1:3060/" and the terminal's identifier; empty while the HTTP service is stopped.
    QString link() const;

private:
    void _showLink();
    void _showPayment();

    PageContext& _context;
    const EcTerminal _terminal;
    TerminalStatusIcon* _icon;
    ElidedLabel* _linkText = nullptr;
    QToolButton* _copy = nullptr;
    QString _shownLink;
    CoalescedRebuild _paymentLater;
};
