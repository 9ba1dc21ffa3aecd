#pragma once

#include <QDialog>
#include <QString>

class AppLocalizations;
class EditableTextField;

// Asks for the amount of a test payment on one cash device ("cgTestDialog"): the amount in cents
// ("amountField", 2173 to begin with, an optional minus and digits only), Cancel and Proceed. Proceed accepts;
// the caller reads amountText() and decides what it means.
class CashGuardTestDialogWidget : public QDialog
{
    Q_OBJECT
public:
    struct Fields
    {
        const AppLocalizations& texts;
        QString deviceName{};
    };

    CashGuardTestDialogWidget(Fields fields, QWidget* parent);

    // The text as shown, committed or not: Proceed is the end of the edit.
    QString amountText() const;

private:
    EditableTextField* _amount = nullptr;
};
