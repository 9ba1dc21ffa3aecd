/*
 * Shows the easyZVT output values as read-only labels, one row per entry of
 * KX_EASYZVT_REGOUTPUT_FIELDS. The constructor creates the labels and then calls setOutput, which
 * is also the way later records come in: it turns each member into text with valueText and lets
 * showValue update the label. Labels and values are matched by position alone, through _values.
 */
#include "gui/pages/easyzvt/OutputParamsDatatableWidget.h"

#include "gui/pages/easyzvt/ParamsTableWidget.h"
#include "gui/widgets/TextStyles.h"
#include "l10n/AppLocalizations.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace kx::easyzvt;

namespace {
void showValue(QLabel* label, const QString& text)
{
    const bool empty = text.isEmpty();
    const QString shown = empty ? OutputParamsDatatableWidget::emptyText() : text;
    if (label->text() != shown)
        label->setText(shown);
    // Bold and empty being equal means the weight no longer fits the text: bold on an empty value
    // or normal on a filled one. Otherwise the font is left alone.
    if (label->font().bold() == empty)
        label->setFont(TextStyles::font(14, empty ? QFont::Normal : QFont::Bold));
}

QLabel* valueLabel(const QString& valueName)
{
    auto* label = new QLabel;
    label->setObjectName(QStringLiteral("output_") + valueName);
    // Receipt texts bring their own line breaks; wrapping would cost every reload a second layout pass.
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setContentsMargins(0, 6, 0, 6);
    label->setFont(TextStyles::font(14, QFont::Bold));
    return label;
}
} // namespace

OutputParamsDatatableWidget::OutputParamsDatatableWidget(const EasyZvtRegOutput& output, const AppLocalizations& texts,
                                                         QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("outputTable"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* table = new ParamsTableWidget(texts.datatableParameter(), texts.datatableValue(), this);
    column->addWidget(table);
#define KX_EASYZVT_OUTPUT_ROW(member, valueName, Type, initial, fallback)                                              \
    _values.push_back(valueLabel(QStringLiteral(valueName)));                                                          \
    table->addRow(QStringLiteral(valueName), _values.back());
    KX_EASYZVT_REGOUTPUT_FIELDS(KX_EASYZVT_OUTPUT_ROW)
#undef KX_EASYZVT_OUTPUT_ROW
    setOutput(output);
}

void OutputParamsDatatableWidget::setOutput(const EasyZvtRegOutput& output)
{
    // The constructor filled _values from the same list, so counting up in list order meets the
    // right label. The labels must exist before this runs.
    std::size_t row = 0;
#define KX_EASYZVT_OUTPUT_VALUE(member, valueName, Type, initial, fallback)                                            \
    showValue(_values[row++], valueText(output.member));
    KX_EASYZVT_REGOUTPUT_FIELDS(KX_EASYZVT_OUTPUT_VALUE)
#undef KX_EASYZVT_OUTPUT_VALUE
}

// The member's type picks the overload; for a text, a number or a flag these exact matches win
// over the template for coded members.
QString OutputParamsDatatableWidget::valueText(const std::string& value)
{
    return QString::fromStdString(value);
}

QString OutputParamsDatatableWidget::valueText(std::int64_t value)
{
    return QString::number(value);
}

QString OutputParamsDatatableWidget::valueText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}
