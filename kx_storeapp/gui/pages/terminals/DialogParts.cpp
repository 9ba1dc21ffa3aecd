#include "pages/terminals/DialogParts.h"

#include "widgets/ButtonWidget.h"
#include "widgets/TextStyles.h"
#include "widgets/ThemeColors.h"

#include <QDialog>
#include <QLabel>

namespace DialogParts {

void prepare(QDialog* dialog, const QString& objectName)
{
    dialog->setObjectName(objectName);
    dialog->setWindowModality(Qt::WindowModal);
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
    // Push buttons in a QDialog are auto-default from the start, so clearing the default flag
    // alone would not be enough.
    button->setAutoDefault(false);
    button->setDefault(false);
}

} // namespace DialogParts
