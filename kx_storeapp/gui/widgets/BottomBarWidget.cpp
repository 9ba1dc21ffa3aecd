/*
 * Shows the notice OperatorNotice gives for `fields.today` in a bar of fixed height. The text is
 * fixed at construction, so a new day's year needs a new bar.
 */
#include "gui/widgets/BottomBarWidget.h"

#include "gui/widgets/OperatorNotice.h"
#include "gui/widgets/TextStyles.h"
#include "gui/widgets/ThemeColors.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int barHeight = 40;
} // namespace

BottomBarWidget::BottomBarWidget(Fields fields, QWidget* parent)
    : QWidget(parent), _text(new QLabel(OperatorNotice::copyright(fields.today), this))
{
    setObjectName(QStringLiteral("bottomBar"));
    _text->setObjectName(QStringLiteral("bottomBarText"));
    _text->setFont(TextStyles::body());
    _text->setAlignment(Qt::AlignCenter);
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A QWidget subclass without its own painting draws a style sheet's background only with this
    // attribute.
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->addWidget(_text);
}

QString BottomBarWidget::text() const
{
    return _text->text();
}
