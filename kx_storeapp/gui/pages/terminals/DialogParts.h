#pragma once

#include <QString>

class ButtonWidget;
class QDialog;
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
} // namespace DialogParts
