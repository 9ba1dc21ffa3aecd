/*
 * Builds a fixed-height column of title, content and footer beside a coloured bar, and paints the
 * box and the bar itself. Both painted areas are derived from the current size and the stored
 * margin, so a resize leaves no stale geometry. A later change of colour repaints without touching
 * the layout.
 */
#include "gui/widgets/DecoratedCard.h"

#include "gui/widgets/TextStyles.h"
#include "gui/widgets/ThemeColors.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int cardHeight = 185;
constexpr int barWidth = 12;
constexpr qreal cornerRadius = 12;
constexpr int inner = 16;
constexpr int titleGap = 8;
constexpr int footerGap = 30;
} // namespace

DecoratedCard::DecoratedCard(Fields fields, QWidget* parent)
    : QWidget(parent), _margin(fields.margin), _statusColour(fields.statusColour)
{
    // The margin comes on top, so the box itself keeps its height: 8 above and 8 below make the
    // widget 185 + 16 = 201 high.
    setFixedHeight(cardHeight + _margin.top() + _margin.bottom());
    auto* column = new QVBoxLayout(this);
    // The card's own padding is kept small at top and bottom: 185 leaves room for no more.
    column->setContentsMargins(_margin + QMargins(barWidth + inner, inner, inner, inner / 2));
    column->setSpacing(0);

    auto* title = new QLabel(fields.title, this);
    title->setObjectName(QStringLiteral("cardTitle"));
    title->setFont(TextStyles::largeTitle());
    column->addWidget(title);
    column->addSpacing(titleGap);
    if (fields.content != nullptr) {
        column->addWidget(fields.content, 1);
    } else {
        // Without content the stretch takes the free height, so a footer still sits at the bottom.
        column->addStretch(1);
    }
    column->addSpacing(footerGap);
    if (fields.footer != nullptr) {
        column->addWidget(fields.footer);
    }
    setAccessibleName(fields.title);
}

void DecoratedCard::setStatusColour(QRgb colour)
{
    if (colour == _statusColour)
        return;
    _statusColour = colour;
    update(barRect());
}

QRect DecoratedCard::barRect() const
{
    const QRect card = cardRect();
    return {card.left(), card.top(), barWidth, card.height()};
}

void DecoratedCard::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(cardRect()), cornerRadius, cornerRadius);
    // The bar is a plain rectangle: the clip, set before both fills, gives it the box's rounded
    // left corners.
    painter.setClipPath(box);
    painter.fillRect(cardRect(), QColor::fromRgba(ThemeColors::card));
    painter.fillRect(barRect(), QColor::fromRgba(_statusColour));
}
