#pragma once

#include "entities/terminal/EcTerminal.h"
#include "gui/widgets/FormDialog.h"

#include <QString>

// The settings of one card terminal ("terminalForm"), edited on the dialog's own copy: ten rows, each
// committed edit goes into the copy at once. The confirm button accepts and is offered only while the copy
// is valid and differs from what the dialog was opened with. The caller reads edited() when it is accepted.
class EcTerminalFormDialogWidget : public EditForm<EcTerminal>
{
    Q_OBJECT
public:
    EcTerminalFormDialogWidget(FormFields<EcTerminal> fields, QWidget* parent);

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
    bool confirmable(bool asTyped) const override;
    void _edited();
    void _showTerminal();

    const AppLocalizations& _texts;
};
