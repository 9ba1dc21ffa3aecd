/*
 * Stacks an optional title above an optional content widget and paints the rounded box behind
 * them. The stored margin serves twice: the constructor insets the layout by it, and cardRect()
 * takes it off again for painting, so the text and the box stay aligned.
 */
#include "gui/widgets/ContentCard.h"

#include "gui/widgets/TextStyles.h"
#include "gui/widgets/ThemeColors.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int padding = 16;
constexpr qreal cornerRadius = 12;
} // namespace

ContentCard::ContentCard(Fields fields, QWidget* parent) : QWidget(parent), _margin(fields.margin)
{
    auto* column = new QVBoxLayout(this);
    // With a left margin of 8 the box is painted from 8 and the content starts at 8 + 16 = 24.
    column->setContentsMargins(_margin + QMargins(padding, padding, padding, padding));
    column->setSpacing(0);
    if (!fields.title.isEmpty()) {
        _title = new QLabel(fields.title, this);
        _title->setObjectName(QStringLiteral("cardTitle"));
        _title->setFont(TextStyles::largeTitle());
        column->addWidget(_title);
        column->addSpacing(padding);
    }
    if (fields.content != nullptr) {
        column->addWidget(fields.content);
    }
    if (!fields.title.isEmpty()) {
        setAccessibleName(fields.title);
    }
}

void ContentCard::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(ThemeColors::card));
    painter.drawRoundedRect(QRectF(cardRect()), cornerRadius, cornerRadius);
}
