#include "gui/widgets/EditableBinaryField.h"

#include "gui/widgets/ThemeColors.h"
#include "gui/widgets/ToggleSwitch.h"

#include <QHBoxLayout>
#include <QLabel>

#include <utility>

namespace {
QLabel* boldLabel(QWidget* parent, const QString& objectName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    // Only the weight is set: the rest of the font still comes from the window.
    QFont bold;
    bold.setBold(true);
    label->setFont(bold);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, QColor::fromRgba(ThemeColors::greyBlue));
    colours.setColor(QPalette::Disabled, QPalette::WindowText, QColor::fromRgba(ThemeColors::textDisabled));
    label->setPalette(colours);
    return label;
}
} // namespace

EditableBinaryField::EditableBinaryField(Fields fields, QWidget* parent)
    : QWidget(parent), _onChanged(std::move(fields.onChanged)), _trueText(std::move(fields.trueText)),
      _falseText(std::move(fields.falseText)), _givenName(std::move(fields.accessibleName)), _value(fields.value),
      _digit(boldLabel(this, QStringLiteral("digit"))), _switch(new ToggleSwitch(this)),
      _stateText(boldLabel(this, QStringLiteral("stateText")))
{
    _switch->setObjectName(QStringLiteral("switch"));
    _switch->setChecked(_value);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(_digit);
    row->addWidget(_switch);
    row->addWidget(_stateText);
    row->addStretch();

    // Focus given to the row (by a label's buddy link, say) goes to the switch.
    setFocusProxy(_switch);
    setEnabled(fields.enabled);
    // clicked, not toggled: only the user's toggles are reported, never a state set from code.
    connect(_switch, &QAbstractButton::clicked, this, &EditableBinaryField::_toggled);
    _showValue();
}

void EditableBinaryField::setValue(bool value)
{
    _value = value;
    _switch->setChecked(value);
    _showValue();
}

void EditableBinaryField::_toggled(bool value)
{
    if (value == _value) {
        return;
    }
    _value = value;
    _showValue();
    // The callback may delete this field: it is the last thing done here.
    const auto onChanged = _onChanged;
    if (onChanged) {
        onChanged(value);
    }
}

void EditableBinaryField::_showValue()
{
    _digit->setText(_value ? QStringLiteral("1") : QStringLiteral("0"));
    const QString& stateText = _value ? _trueText : _falseText;
    _stateText->setText(stateText);
    _stateText->setVisible(!stateText.isEmpty());
    const QString name = !_givenName.isEmpty() ? _givenName : !stateText.isEmpty() ? stateText : _digit->text();
    _switch->setAccessibleName(name);
    setAccessibleName(name);
}
