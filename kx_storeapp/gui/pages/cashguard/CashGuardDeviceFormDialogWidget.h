#pragma once

#include "entities/cashguard/CashGuardDevice.h"
#include "gui/widgets/FormDialog.h"

#include <QString>

class EditableTextField;

// One cash device ("cgDeviceForm") edited on the dialog's own copy: its id ("idText", or "New" before it has
// one), name ("field_name") and client id ("field_cId"). The confirm button accepts and is offered while name
// and client id are filled in and something differs from what the dialog was opened with.
class CashGuardDeviceFormDialogWidget : public EditForm<CashGuardDevice>
{
    Q_OBJECT
public:
    CashGuardDeviceFormDialogWidget(FormFields<CashGuardDevice> fields, QWidget* parent);

private:
    bool confirmable(bool asTyped) const override;
    EditableTextField* _makeField(bool cId, const QString& label);
    void _take(bool cId, const QString& text);

    EditableTextField* _name = nullptr;
    EditableTextField* _cId = nullptr;
};
