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

CashGuardDeviceFormDialogWidget::CashGuardDeviceFormDialogWidget(Fields fields, QWidget* parent)
    : QDialog(parent), _device(std::move(fields.device)), _openedHash(_device.dataHashCode())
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
    int index = 1;
    for (const auto& [text, field] : rows) {
        QLabel* shown = label(text, this);
        shown->setBuddy(field);
        grid->addWidget(shown, index, 0);
        grid->addWidget(field, index, 1);
        ++index;
    }
    column->addLayout(grid);

    const DialogParts::Buttons buttons = DialogParts::addButtons(this, column, texts.buttonCancel(), fields.confirmText,
                                                                 QStringLiteral("confirmButton"));
    _confirm = buttons.confirm;
    setTabOrder(_name, _cId);
    setTabOrder(_cId, buttons.cancel);
    setMinimumWidth(480);
    _showConfirm();
}

bool CashGuardDeviceFormDialogWidget::canConfirm() const
{
    return _canConfirm(_device);
}

bool CashGuardDeviceFormDialogWidget::_canConfirm(const CashGuardDevice& device) const
{
    return !device.name.empty() && !device.cId.empty() && device.dataHashCode() != _openedHash;
}

EditableTextField* CashGuardDeviceFormDialogWidget::_makeField(bool cId, const QString& labelText)
{
    auto* field = new EditableTextField({.text = QString::fromStdString(cId ? _device.cId : _device.name),
                                         .onChanged = [this, cId](const QString& text) { _take(cId, text); },
                                         .underlined = true,
                                         .accessibleName = withoutColon(labelText)},
                                        this);
    field->setObjectName(cId ? QStringLiteral("field_cId") : QStringLiteral("field_name"));
    // The confirm button follows the text as it is typed; the click on it is what commits the text.
    connect(field, &QLineEdit::textChanged, this, [this] { _showConfirm(); });
    return field;
}

void CashGuardDeviceFormDialogWidget::_take(bool cId, const QString& text)
{
    // Trimmed however the edit ended: the server would not know " CG1" as "CG1".
    const QString trimmed = text.trimmed();
    (cId ? _device.cId : _device.name) = trimmed.toStdString();
    EditableTextField* field = cId ? _cId : _name;
    if (field && (field->value() != trimmed || field->text() != trimmed))
        field->setValue(trimmed);
    _showConfirm();
}

void CashGuardDeviceFormDialogWidget::_showConfirm()
{
    if (!_confirm)
        return;
    // The device as it will be once the text being typed is committed.
    CashGuardDevice device = _device;
    if (_name->text() != _name->value())
        device.name = _name->text().trimmed().toStdString();
    if (_cId->text() != _cId->value())
        device.cId = _cId->text().trimmed().toStdString();
    _confirm->setEnabled(_canConfirm(device));
}
