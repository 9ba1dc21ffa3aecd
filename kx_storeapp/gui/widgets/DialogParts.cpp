/*
 * Supplies the parts a dialog is put together from: prepare() sets modality, lifetime and
 * background, two helpers make styled labels, and addButtons() appends the closing row to the
 * form's column. The functions keep no state, and the widgets they create belong to the parent or
 * dialog passed in.
 */
#include "gui/widgets/DialogParts.h"

#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/TextStyles.h"
#include "gui/widgets/ThemeColors.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace DialogParts {

void prepare(QDialog* dialog, const QString& objectName)
{
    dialog->setObjectName(objectName);
    dialog->setWindowModality(Qt::WindowModal);
    // The dialog must therefore live on the heap, and a plain pointer to it dangles once it has
    // closed and been deleted.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPalette colours = dialog->palette();
    colours.setColor(QPalette::Window, QColor::fromRgba(ThemeColors::card));
    dialog->setPalette(colours);
    dialog->setAutoFillBackground(true);
}

QLabel* title(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("dialogTitle"));
    label->setFont(TextStyles::largeTitle());
    return label;
}

QLabel* text(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(TextStyles::body());
    label->setWordWrap(true);
    return label;
}

void keepFromDefault(ButtonWidget* button)
{
    // Push buttons inside a QDialog are auto-default from the start, so clearing the default alone
    // would still let Enter press one.
    button->setAutoDefault(false);
    button->setDefault(false);
}

Buttons addButtons(QDialog* dialog, QVBoxLayout* column, const QString& cancelText, const QString& confirmText,
                   const QString& confirmName)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch();
    // The action captures the bare dialog pointer; the button is the dialog's child, so it does
    // not outlive it.
    auto* cancel = new ButtonWidget({.text = cancelText, .action = [dialog] { dialog->reject(); }}, dialog);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* confirm = new ButtonWidget(
        {.text = confirmText, .action = [dialog] { dialog->accept(); }, .background = ThemeColors::green}, dialog);
    confirm->setObjectName(confirmName);
    for (ButtonWidget* button : {cancel, confirm}) {
        keepFromDefault(button);
        row->addWidget(button);
    }
    column->addSpacing(8);
    column->addLayout(row);
    QWidget::setTabOrder(cancel, confirm);
    return {cancel, confirm};
}

} // namespace DialogParts
