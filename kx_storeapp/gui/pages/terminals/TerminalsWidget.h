#pragma once

#include "entities/terminal/EcTerminal.h"
#include "gui/widgets/EntryListPage.h"

#include <QCoroTask>

struct PageContext;

// The card terminals page: what the terminals are for with the buttons to create one ("createTerminalButton")
// and to set the POS's network port ("setPortButton"), and the list of terminals ("terminalList"), or a note
// that there is none ("noTerminalsText"). Rebuilt when the terminal list changes; the entries follow the link. Dialogs
// are window-modal children of the page, opened without a loop of their own; each works on a copy.
class TerminalsWidget : public EntryListPage
{
    Q_OBJECT
public:
    explicit TerminalsWidget(PageContext& context, QWidget* parent = nullptr);

private:
    QWidget* buildTopCard(QWidget* parent) override;
    QWidget* buildListCard(QWidget* parent) override;

    // Edits a copy of `stored`, or a new terminal without it.
    void _openForm(const EcTerminal* stored);
    void _openPortDialog();
    void _confirmDelete(const EcTerminal& terminal);
    void _confirmTest(const EcTerminal& terminal);
    QCoro::Task<> _setPort(int port, bool acceptOtherComputers);
    QCoro::Task<> _save(EcTerminal terminal, QString savedMessage);

    PageContext& _context;
};
