/*
 * Sends mouse and key events through QTest, but only after activate() has made the widget's window
 * the active one. Each step that fails ends the call with false, so a test learns that its input
 * never arrived.
 */
#include "gui/tests/support/UserInput.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>

namespace UserInput {
namespace {
bool activate(QWidget* widget)
{
    QWidget* window = widget->window();
    if (QApplication::activeWindow() == window)
        return true;
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}
} // namespace

bool click(QWidget* widget, std::chrono::milliseconds hold)
{
    if (!widget || !widget->isVisible() || !activate(widget))
        return false;
    // Turns null if a handler deletes the widget, be it during the press or while the event loop
    // runs before the release.
    QPointer<QWidget> pressed = widget;
    QTest::mousePress(widget, Qt::LeftButton);
    if (!pressed)
        return false;
    // A disabled widget takes neither the focus nor the click, as on screen.
    const bool takesFocus = widget->isEnabled() && (widget->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus;
    // Judged before the event loop runs, since a handler called there may move the focus on.
    const bool focused = !takesFocus || QApplication::focusWidget() == widget || !widget->isEnabled();
    if (hold.count() > 0)
        QTest::qWait(static_cast<int>(hold.count()));
    else
        QCoreApplication::processEvents();
    if (!pressed)
        return false;
    QTest::mouseRelease(widget, Qt::LeftButton);
    return focused;
}

bool typeOver(QWidget* field, const QString& text)
{
    if (!field || !field->isEnabled() || !activate(field))
        return false;
    field->setFocus(Qt::TabFocusReason);
    if (!QTest::qWaitFor([field] { return field->hasFocus(); }))
        return false;
    // The old text is deleted by a key of its own: with an empty `text` keyClicks() sends nothing,
    // and the field still ends up empty.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    return true;
}
} // namespace UserInput
