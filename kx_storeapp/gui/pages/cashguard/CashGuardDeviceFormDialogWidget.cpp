#include "gui/pages/cashguard/CashGuardDeviceFormDialogWidget.h"

#include "gui/widgets/EditableTextField.h"
#include "gui/widgets/TextStyles.h"
#include "l10n/AppLocalizations.h"

#include <QLabel>

namespace {
QString withoutColon(const QString& text)
{
    return text.endsWith(u':') ? text.chopped(1).trimmed() : text;
}
} // namespace

CashGuardDeviceFormDialogWidget::CashGuardDeviceFormDialogWidget(FormFields<CashGuardDevice> fields, QWidget* parent)
    : EditForm(QStringLiteral("cgDeviceForm"), fields, parent)
{
    const AppLocalizations& texts = fields.texts;
    auto* id = new QLabel(_copy.id.empty() ? texts.cgNew() : QString::fromStdString(_copy.id), this);
    id->setObjectName(QStringLiteral("idText"));
    id->setFont(TextStyles::body());
    id->setTextInteractionFlags(Qt::TextSelectableByMouse);
    addShownRow(texts.cgDevId(), id);
    // The client id's label is the server's own term in every language.
    const QString cIdLabel = QStringLiteral("cID:");
    _name = _makeField(false, texts.cgDevName());
    _cId = _makeField(true, cIdLabel);
    addRow(texts.cgDevName(), _name);
    addRow(cIdLabel, _cId);
    addButtons(texts.buttonCancel(), fields.confirmText, QStringLiteral("confirmButton"));
    setMinimumWidth(480);
    showConfirm();
}

bool CashGuardDeviceFormDialogWidget::confirmable(bool asTyped) const
{
    // The device as it will be once the text being typed is committed.
    CashGuardDevice device = _copy;
    if (asTyped && _name->text() != _name->value())
        device.name = _name->text().trimmed().toStdString();
    if (asTyped && _cId->text() != _cId->value())
        device.cId = _cId->text().trimmed().toStdString();
    return !device.name.empty() && !device.cId.empty() && differsFromOpened(device);
}

EditableTextField* CashGuardDeviceFormDialogWidget::_makeField(bool cId, const QString& labelText)
{
    auto* field = new EditableTextField({.text = QString::fromStdString(cId ? _copy.cId : _copy.name),
                                         .onChanged = [this, cId](const QString& text) { _take(cId, text); },
                                         .underlined = true,
                                         .accessibleName = withoutColon(labelText)},
                                        this);
    field->setObjectName(cId ? QStringLiteral("field_cId") : QStringLiteral("field_name"));
    // The confirm button follows the text as it is typed; the click on it is what commits the text.
    connect(field, &QLineEdit::textChanged, this, [this] { showConfirm(); });
    return field;
}

void CashGuardDeviceFormDialogWidget::_take(bool cId, const QString& text)
{
    // Trimmed however the edit ended: the server would not know " CG1" as "CG1".
    const QString trimmed = text.trimmed();
    (cId ? _copy.cId : _copy.name) = trimmed.toStdString();
    EditableTextField* field = cId ? _cId : _name;
    if (field && (field->value() != trimmed || field->text() != trimmed))
        field->setValue(trimmed);
    showConfirm();
}
