/*
 * Lays out the test payment dialog and maps Cancel to reject() and Proceed to accept(). It does
 * not judge the amount: the field's validator limits the characters, and the caller reads
 * amountText() once the dialog has finished.
 */
#include "gui/pages/cashguard/CashGuardTestDialogWidget.h"

#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/DialogParts.h"
#include "gui/widgets/EditableTextField.h"
#include "gui/widgets/TextStyles.h"
#include "gui/widgets/ThemeColors.h"
#include "l10n/AppLocalizations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <memory>

CashGuardTestDialogWidget::CashGuardTestDialogWidget(Fields fields, QWidget* parent) : QDialog(parent)
{
    const AppLocalizations& texts = fields.texts;
    DialogParts::prepare(this, QStringLiteral("cgTestDialog"));
    setWindowTitle(texts.terminalsTestTitle());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    column->addWidget(DialogParts::title(texts.terminalsTestTitle(), this));
    column->addWidget(DialogParts::text(texts.cgTestInfoText1(), this));
    column->addWidget(DialogParts::text(texts.cgTestInfoText2(), this));

    auto* caption = new QLabel(texts.cgAmountInCent(), this);
    caption->setFont(TextStyles::smallBody());
    // The pattern also matches an empty field and a lone minus, which occur on the way to a
    // number, and it sets no limit on the digits. So "", "-" and twenty digits can all reach the
    // caller, while the letter in "12a3" is refused and leaves "123".
    _amount = new EditableTextField({.text = QStringLiteral("2173"),
                                     .inputFormatters = std::make_shared<QRegularExpressionValidator>(
                                         QRegularExpression(QStringLiteral("^-?[0-9]*$"))),
                                     .underlined = true,
                                     .accessibleName = texts.cgAmountInCent()},
                                    this);
    _amount->setObjectName(QStringLiteral("amountField"));
    caption->setBuddy(_amount);
    column->addWidget(caption);
    column->addWidget(_amount);
    QLabel* device = DialogParts::text(texts.terminalsTerminal(fields.deviceName), this);
    device->setObjectName(QStringLiteral("deviceText"));
    column->addWidget(device);

    auto* cancel = new ButtonWidget({.text = texts.buttonCancel(), .action = [this] { reject(); }}, this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* proceed = new ButtonWidget(
        {.text = texts.buttonProceed(), .action = [this] { accept(); }, .background = ThemeColors::green}, this);
    proceed->setObjectName(QStringLiteral("proceedButton"));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    for (ButtonWidget* button : {cancel, proceed}) {
        DialogParts::keepFromDefault(button);
        buttons->addWidget(button);
    }
    column->addSpacing(8);
    column->addLayout(buttons);
    setMinimumWidth(440);
}

// Returns characters and not a number; a cleared field gives an empty string. The caller tells
// empty, unreadable and zero apart.
QString CashGuardTestDialogWidget::amountText() const
{
    return _amount->text().trimmed();
}
