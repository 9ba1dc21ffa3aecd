#pragma once

#include <QString>

class ButtonWidget;
class QDialog;
class QVBoxLayout;
class QLabel;
class QWidget;

// What the page's dialogs share: a white, window-modal dialog that deletes itself once closed, its title
// and its buttons.
namespace DialogParts {
// Window-modal, deleted after its finished signal; the caller opens it with open().
void prepare(QDialog* dialog, const QString& objectName);
QLabel* title(const QString& text, QWidget* parent);
QLabel* text(const QString& text, QWidget* parent);
// A dialog's button: Enter on another control of the dialog must not press it.
void keepFromDefault(ButtonWidget* button);

struct Buttons
{
    ButtonWidget* cancel;
    ButtonWidget* confirm;
};
// The row at the foot of a form, right-aligned: Cancel ("cancelButton", rejects) and the green confirm button
// (named `confirmName`, accepts), Cancel first in the tab order. The confirm button stays for the dialog's
// life: the form enables and disables it.
Buttons addButtons(QDialog* dialog, QVBoxLayout* column, const QString& cancelText, const QString& confirmText,
                   const QString& confirmName);
} // namespace DialogParts
