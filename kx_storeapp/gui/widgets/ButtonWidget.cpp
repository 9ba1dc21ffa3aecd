#include "gui/widgets/ButtonWidget.h"

#include "gui/app/Theme.h"
#include "gui/widgets/TextStyles.h"

#include <QKeyEvent>

#include <utility>

namespace {
constexpr int buttonHeight = 36;
} // namespace

ButtonWidget::ButtonWidget(Fields fields, QWidget* parent)
    : QPushButton(fields.icon, fields.text, parent), _action(std::move(fields.action)), _background(fields.background)
{
    setEnabled(fields.enabled && _action);
    setFlat(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(TextStyles::largeLabel());
    setMinimumHeight(buttonHeight);
    setAccessibleName(!fields.accessibleName.isEmpty() ? fields.accessibleName : fields.text);
    _restyle();
    connect(this, &QAbstractButton::clicked, this, &ButtonWidget::_run);
}

QRgb ButtonWidget::shownBackground() const
{
    return isEnabled() && _action ? _background : ThemeColors::lightGrey;
}

void ButtonWidget::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    // The same button greys out and comes back: nothing that may hold it (focus, a press) loses it.
    if (event->type() == QEvent::EnabledChange)
        _restyle();
}

void ButtonWidget::_restyle()
{
    setStyleSheet(Theme::buttonSheet(shownBackground()));
}

void ButtonWidget::keyPressEvent(QKeyEvent* event)
{
    // Outside dialogs a push button ignores Enter; here it is a second way to press, like Space.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void ButtonWidget::_run()
{
    // The action may delete this button (a page rebuilt by it): it is the last thing done here.
    const auto action = _action;
    if (action) {
        action();
    }
}
