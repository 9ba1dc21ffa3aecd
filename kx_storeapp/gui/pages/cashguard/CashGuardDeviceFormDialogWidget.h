#pragma once

#include "cashguard/CashGuardDevice.h"

#include <QDialog>
#include <QString>

#include <cstddef>

class AppLocalizations;
class ButtonWidget;
class EditableTextField;

// One cash device ("cgDeviceForm") edited on the dialog's own copy: its id ("idText", or "New" before it has
// one), name ("field_name") and client id ("field_cId"). The confirm button accepts and is offered while name
// and client id are filled in and something differs from what the dialog was opened with.
class CashGuardDeviceFormDialogWidget : public QDialog
{
    Q_OBJECT
public:
    struct Fields
    {
        QString title{};
        QString confirmText{};
        const AppLocalizations& texts;
        CashGuardDevice device{};
    };

    CashGuardDeviceFormDialogWidget(Fields fields, QWidget* parent);

    const CashGuardDevice& device() const { return _device; }
    bool canConfirm() const;

private:
    EditableTextField* _makeField(bool cId, const QString& label);
    void _take(bool cId, const QString& text);
    bool _canConfirm(const CashGuardDevice& device) const;
    void _showConfirm();

    CashGuardDevice _device;
    const std::size_t _openedHash;
    EditableTextField* _name = nullptr;
    EditableTextField* _cId = nullptr;
    ButtonWidget* _confirm = nullptr;
};
