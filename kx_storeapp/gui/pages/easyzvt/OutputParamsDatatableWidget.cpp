#include "pages/easyzvt/OutputParamsDatatableWidget.h"

#include "l10n/AppLocalizations.h"
#include "pages/easyzvt/ParamsTableWidget.h"
#include "widgets/TextStyles.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace kx::easyzvt;

namespace {
QLabel* valueLabel(const QString& text, const QString& valueName)
{
    const bool empty = text.isEmpty();
    auto* label = new QLabel(empty ? OutputParamsDatatableWidget::emptyText() : text);
    label->setObjectName(QStringLiteral("output_") + valueName);
    label->setFont(TextStyles::font(14, empty ? QFont::Normal : QFont::Bold));
    // Receipt texts run over several lines; the bitmaps are long hexadecimal strings.
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setContentsMargins(0, 6, 0, 6);
    return label;
}
} // namespace

OutputParamsDatatableWidget::OutputParamsDatatableWidget(const EasyZvtRegOutput& output,
                                                         const AppLocalizations& texts, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("outputTable"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* table = new ParamsTableWidget(texts.datatableParameter(), texts.datatableValue(), this);
    column->addWidget(table);
#define KX_EASYZVT_OUTPUT_ROW(member, valueName, Type, initial, fallback)                                          \
    table->addRow(QStringLiteral(valueName), valueLabel(valueText(output.member), QStringLiteral(valueName)));
    KX_EASYZVT_REGOUTPUT_FIELDS(KX_EASYZVT_OUTPUT_ROW)
#undef KX_EASYZVT_OUTPUT_ROW
}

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
