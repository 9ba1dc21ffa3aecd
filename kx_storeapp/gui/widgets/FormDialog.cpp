#include "gui/widgets/FormDialog.h"

#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/DialogParts.h"
#include "gui/widgets/TextStyles.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

FormDialog::FormDialog(const QString& objectName, const QString& title, QWidget* parent)
    : QDialog(parent), _column(new QVBoxLayout(this))
{
    DialogParts::prepare(this, objectName);
    setWindowTitle(title);
    _column->setContentsMargins(24, 24, 24, 16);
    _column->setSpacing(16);
    _column->addWidget(DialogParts::title(title, this));
}

QGridLayout* FormDialog::_rows()
{
    if (!_grid) {
        _grid = new QGridLayout;
        _grid->setHorizontalSpacing(24);
        _grid->setVerticalSpacing(10);
        _grid->setColumnStretch(1, 1);
        _column->addLayout(_grid);
    }
    return _grid;
}

QLabel* FormDialog::_addRow(const QString& label, QWidget* widget)
{
    QGridLayout* grid = _rows();
    auto* text = new QLabel(label, this);
    text->setFont(TextStyles::mediumTitle());
    grid->addWidget(text, _rowCount, 0);
    grid->addWidget(widget, _rowCount, 1);
    ++_rowCount;
    return text;
}

void FormDialog::addShownRow(const QString& label, QWidget* shown)
{
    _addRow(label, shown);
}

void FormDialog::addRow(const QString& label, QWidget* editor)
{
    _addRow(label, editor)->setBuddy(editor);
    _editors.push_back(editor);
}

void FormDialog::addButtons(const QString& cancelText, const QString& confirmText, const QString& confirmName)
{
    const DialogParts::Buttons buttons = DialogParts::addButtons(this, _column, cancelText, confirmText, confirmName);
    QWidget* previous = nullptr;
    for (QWidget* editor : _editors) {
        if (previous)
            setTabOrder(previous, editor);
        previous = editor;
    }
    if (previous)
        setTabOrder(previous, buttons.cancel);
    setTabOrder(buttons.cancel, buttons.confirm);
    _confirm = buttons.confirm;
}

void FormDialog::showConfirm()
{
    if (_confirm)
        _confirm->setEnabled(confirmable(true));
}
