/*
 * Puts a caption and a switch in one row and passes each change of the switch to the caller's
 * callback.
 */
#include "gui/widgets/AutostartSwitchWidget.h"

#include "gui/widgets/TextStyles.h"
#include "gui/widgets/ThemeColors.h"
#include "gui/widgets/ToggleSwitch.h"

#include <QHBoxLayout>
#include <QLabel>

#include <utility>

AutostartSwitchWidget::AutostartSwitchWidget(Fields fields, QWidget* parent)
    : QWidget(parent), _switch(new ToggleSwitch(this))
{
    auto* label = new QLabel(fields.text + u':', this);
    label->setObjectName(QStringLiteral("autostartLabel"));
    label->setFont(TextStyles::body());
    _switch->setObjectName(QStringLiteral("autostartSwitch"));
    _switch->setAccessibleName(fields.text);
    // Set before the connection: showing the given state is no toggle.
    _switch->setChecked(fields.enabled);
    // The callback moves into the lambda because `fields` ends with the constructor. It follows
    // toggled, not clicked, so a later setChecked() from code that changes the state is reported
    // too.
    connect(_switch, &QAbstractButton::toggled, this, [onToggled = std::move(fields.onToggled)](bool on) {
        if (onToggled) {
            onToggled(on);
        }
    });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(label);
    row->addWidget(_switch);
}
