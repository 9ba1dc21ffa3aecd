/*
 * Asks a yes-or-no question and runs a callback if the answer is yes. The buttons end the dialog
 * through accept() and reject(), and the finished handler set up in ask() tells the two apart, so
 * Escape counts as no. deleteQuestion() prepares the Fields for the common case of a deletion.
 */
#include "gui/widgets/ConfirmDialogWidget.h"

#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/DialogParts.h"
#include "l10n/AppLocalizations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>

ConfirmDialogWidget::ConfirmDialogWidget(Fields fields, QWidget* parent) : QDialog(parent)
{
    DialogParts::prepare(this, fields.objectName);
    setWindowTitle(fields.title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    column->addWidget(DialogParts::title(fields.title, this));
    for (const QString& line : fields.lines)
        column->addWidget(DialogParts::text(line, this));

    auto* yes = new ButtonWidget(
        {.text = fields.yes.text, .action = [this] { accept(); }, .background = fields.yes.colour}, this);
    yes->setObjectName(QStringLiteral("yesButton"));
    auto* no = new ButtonWidget(
        {.text = fields.no.text, .action = [this] { reject(); }, .background = fields.no.colour}, this);
    no->setObjectName(QStringLiteral("noButton"));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    // `yesFirst` changes only the places in the row; the focus goes to the no button in both
    // orders.
    for (ButtonWidget* button : fields.yesFirst ? std::array{yes, no} : std::array{no, yes}) {
        DialogParts::keepFromDefault(button);
        buttons->addWidget(button);
    }
    column->addSpacing(8);
    column->addLayout(buttons);
    setMinimumWidth(400);
    // The safe answer has the focus: Enter or Space alone never confirms.
    no->setFocus(Qt::OtherFocusReason);
}

void ConfirmDialogWidget::ask(Fields fields, QWidget* parent, std::function<void()> onYes)
{
    auto* dialog = new ConfirmDialogWidget(std::move(fields), parent);
    // With `parent` as context the callback cannot run after the parent is gone. It must not be
    // null, as connect() would then make no connection, and `onYes` must hold a function, since it
    // is called unchecked.
    connect(dialog, &QDialog::finished, parent, [onYes = std::move(onYes)](int result) {
        if (result == QDialog::Accepted)
            onYes();
    });
    // open() returns at once: code after ask() runs before the answer, and whatever depends on it
    // belongs in `onYes`.
    dialog->open();
}

ConfirmDialogWidget::Fields ConfirmDialogWidget::deleteQuestion(const AppLocalizations& texts, QString title,
                                                                QStringList lines)
{
    return {.title = std::move(title),
            .lines = std::move(lines),
            .yes = {texts.buttonDelete(), ThemeColors::danger},
            .no = {texts.buttonCancel(), ThemeColors::accent},
            .yesFirst = true};
}
