#pragma once

#include "terminal/EcTerminal.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <cstddef>

class AppLocalizations;
class ButtonWidget;
class QGridLayout;

// The settings of one card terminal ("terminalForm"), edited on the dialog's own copy: ten rows, each
// committed edit goes into the copy at once. The confirm button accepts and is offered only while the copy
// is valid and differs from what the dialog was opened with. The caller reads terminal() when it is accepted.
class EcTerminalFormDialogWidget : public QDialog
{
    Q_OBJECT
public:
    struct Fields
    {
        QString title{};
        QString confirmText{};
        const AppLocalizations& texts;
        EcTerminal terminal{};
    };

    EcTerminalFormDialogWidget(Fields fields, QWidget* parent);

    const EcTerminal& terminal() const { return _terminal; }
    bool canConfirm() const;

private:
    enum class Row
    {
        name,
        com,
        comSpeed,
        comStop,
        ip,
        port,
        typ,
        password,
        kasseNr,
        kasseDruck
    };
    static constexpr int rowCount = 10;

    QWidget* _makeEditor(Row row);
    QWidget* _makeTextEditor(Row row);
    // The text a text row shows for the copy's current value.
    QString _textOf(Row row) const;
    void _takeText(Row row, const QString& text);
    static void _takeInto(EcTerminal& terminal, Row row, const QString& text);
    EcTerminal _asTyped() const;
    bool _canConfirm(const EcTerminal& terminal) const;
    void _edited();
    void _showTerminal();
    void _showConfirm();
    void _orderTabs();

    const AppLocalizations& _texts;
    const QString _confirmText;
    EcTerminal _terminal;
    const std::size_t _openedHash;
    QGridLayout* _grid = nullptr;
    QList<QWidget*> _editors;
    ButtonWidget* _cancel = nullptr;
    ButtonWidget* _confirm = nullptr;
};
