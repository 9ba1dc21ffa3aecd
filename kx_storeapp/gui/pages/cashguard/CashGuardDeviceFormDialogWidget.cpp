/*
 * Edits the name and client id of one device on a copy and lets the user confirm once both are
 * filled in and something has changed. A commit in either field goes to _take, which trims the
 * text, stores it in _device, corrects the field and has _showConfirm replace the confirm button
 * if its state changed. The opener reads the edited copy through device() and does the saving. The
 * confirm button comes last in the constructor because it needs the button row and Cancel.
 */
#include "pages/cashguard/CashGuardDeviceFormDialogWidget.h"

#include "l10n/AppLocalizations.h"
#include "pages/terminals/DialogParts.h"
#include "widgets/ButtonWidget.h"
#include "widgets/EditableTextField.h"
#include "widgets/TextStyles.h"
#include "widgets/ThemeColors.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QLabel* label(const QString& text, QWidget* parent)
{
    auto* shown = new QLabel(text, parent);
    shown->setFont(TextStyles::mediumTitle());
    return shown;
}

QString withoutColon(const QString& text)
{
    return text.endsWith(u':') ? text.chopped(1).trimmed() : text;
}
} // namespace

// _openedHash is taken from the member _device after the move, so _device must stay declared
// before it.
CashGuardDeviceFormDialogWidget::CashGuardDeviceFormDialogWidget(Fields fields, QWidget* parent)
    : QDialog(parent), _confirmText(fields.confirmText), _device(std::move(fields.device)),
      _openedHash(_device.dataHashCode())
{
    const AppLocalizations& texts = fields.texts;
    DialogParts::prepare(this, QStringLiteral("cgDeviceForm"));
    setWindowTitle(fields.title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    column->addWidget(DialogParts::title(fields.title, this));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(10);
    grid->setColumnStretch(1, 1);
    // An empty id marks a device that has none yet; the id is shown as a label and cannot be
    // edited here.
    auto* id = new QLabel(_device.id.empty() ? texts.cgNew() : QString::fromStdString(_device.id), this);
    id->setObjectName(QStringLiteral("idText"));
    id->setFont(TextStyles::body());
    id->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(label(texts.cgDevId(), this), 0, 0);
    grid->addWidget(id, 0, 1);
    // The client id's label is the server's own term in every language.
    const QString cIdLabel = QStringLiteral("cID:");
    _name = _makeField(false, texts.cgDevName());
    _cId = _makeField(true, cIdLabel);
    const std::pair<QString, EditableTextField*> rows[] = {{texts.cgDevName(), _name}, {cIdLabel, _cId}};
    // Row 0 of the grid already holds the id.
    int index = 1;
    for (const auto& [text, field] : rows) {
        QLabel* shown = label(text, this);
        shown->setBuddy(field);
        grid->addWidget(shown, index, 0);
        grid->addWidget(field, index, 1);
        ++index;
    }
    column->addLayout(grid);

    _buttons = new QHBoxLayout;
    _buttons->setSpacing(8);
    _buttons->addStretch();
    _cancel = new ButtonWidget({.text = texts.buttonCancel(), .action = [this] { reject(); }}, this);
    _cancel->setObjectName(QStringLiteral("cancelButton"));
    DialogParts::keepFromDefault(_cancel);
    _buttons->addWidget(_cancel);
    column->addSpacing(8);
    column->addLayout(_buttons);
    // The tab order is set once all three widgets exist; _showConfirm adds the confirm button
    // behind Cancel.
    setTabOrder(_name, _cId);
    setTabOrder(_cId, _cancel);
    setMinimumWidth(480);
    _showConfirm();
}

bool CashGuardDeviceFormDialogWidget::canConfirm() const
{
    // The texts were trimmed by _take, so a name of spaces alone counts as empty. Changing "A" to
    // "B" and back to "A" gives the opening hash again and withdraws the button.
    return !_device.name.empty() && !_device.cId.empty() && _device.dataHashCode() != _openedHash;
}

// The flag picks the text, the object name and the target of the commit. The handler captures the
// flag rather than the field, which does not exist yet when the handler is made.
EditableTextField* CashGuardDeviceFormDialogWidget::_makeField(bool cId, const QString& labelText)
{
    auto* field = new EditableTextField({.text = QString::fromStdString(cId ? _device.cId : _device.name),
                                         .onChanged = [this, cId](const QString& text) { _take(cId, text); },
                                         .underlined = true,
                                         .accessibleName = withoutColon(labelText)},
                                        this);
    field->setObjectName(cId ? QStringLiteral("field_cId") : QStringLiteral("field_name"));
    return field;
}

void CashGuardDeviceFormDialogWidget::_take(bool cId, const QString& text)
{
    // Trimmed however the edit ended: the server would not know " CG1" as "CG1".
    const QString trimmed = text.trimmed();
    (cId ? _device.cId : _device.name) = trimmed.toStdString();
    EditableTextField* field = cId ? _cId : _name;
    // The member is null until the constructor has assigned it, hence the check. Text that is
    // already trimmed is left alone.
    if (field && field->text() != trimmed)
        field->setText(trimmed);
    _showConfirm();
}

void CashGuardDeviceFormDialogWidget::_showConfirm()
{
    // A button shows its colour as it was made: a change of state is a new button.
    const bool enabled = canConfirm();
    // Most edits leave the state as it is, and the existing button then stays, along with any
    // focus it has. The first call finds no button and makes one.
    if (_confirm && _confirm->isEnabled() == enabled)
        return;
    auto* confirm = new ButtonWidget(
        {.text = _confirmText, .action = [this] { accept(); }, .background = ThemeColors::green, .enabled = enabled},
        this);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    DialogParts::keepFromDefault(confirm);
    // Called from a field's commit, never from inside the old button.
    DialogParts::placeButton(_buttons, _confirm, confirm);
    _confirm = confirm;
    // The old button took its place in the tab order with it, so the new one is linked behind
    // Cancel.
    setTabOrder(_cancel, _confirm);
}
