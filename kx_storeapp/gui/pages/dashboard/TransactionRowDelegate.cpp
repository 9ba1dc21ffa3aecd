/*
 * Draws a transaction row straight from the model's roles, and supplies the status signs as static
 * functions that work on any painter. paint() fills the background, draws the sign, and calls
 * _paintTexts() only if the exposed rectangle reaches the texts. The texts come from _line(),
 * which keeps laid-out lines in a cache, and the gear comes from a path kept between frames; both
 * exist because a turning gear repaints its row again and again.
 */
#include "gui/pages/dashboard/TransactionRowDelegate.h"

#include "gui/pages/dashboard/StatusColours.h"
#include "gui/pages/dashboard/TransactionListModel.h"
#include "gui/widgets/TextStyles.h"
#include "gui/widgets/ThemeColors.h"

#include <QPainter>
#include <QPainterPath>
#include <QStaticText>

#include <cmath>

namespace {
constexpr int padding = 12;
constexpr int iconSize = 28;
constexpr int iconGap = 14;

QRectF iconBox(const QRect& row)
{
    // Dividing by 2.0 keeps the half pixel of an odd difference. In a row of 76 the icon starts
    // (76 - 28) / 2 = 24 pixels below the top.
    return QRectF(row.left() + padding, row.top() + (row.height() - iconSize) / 2.0, iconSize, iconSize);
}

// The title never runs closer than this to the amount.
constexpr int amountGap = 100;

QFont lineFont()
{
    return TextStyles::font(11, QFont::Normal);
}

// One line in a box, centred vertically, as drawText() with AlignVCenter places it.
void drawLine(QPainter* painter, const QRect& box, Qt::Alignment horizontal, const QStaticText& line)
{
    const QSizeF size = line.size();
    // A static text is drawn from its top left corner and knows no box, so the right edge is
    // reached by subtracting the text's own width.
    const qreal x = horizontal & Qt::AlignRight ? box.left() + box.width() - size.width() : box.left();
    painter->drawStaticText(QPointF(x, box.top() + (box.height() - size.height()) / 2.0), line);
}
} // namespace

// Members are initialised in the order of their declaration, so the fonts must stay declared
// before the metrics that are built from them.
TransactionRowDelegate::TransactionRowDelegate(std::function<qreal()> gearAngle, QObject* parent)
    : QStyledItemDelegate(parent), _gearAngle(std::move(gearAngle)), _titleFont(TextStyles::mediumTitle()),
      _lineFont(lineFont()), _titleMetrics(_titleFont), _lineMetrics(_lineFont)
{
}

QSize TransactionRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& /*index*/) const
{
    return {option.rect.width(), rowHeight};
}

void TransactionRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    // The view passes the same painter on to the next row, so pen, font and render hint must not
    // leak out of this one.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect;
    if (option.state & QStyle::State_Selected)
        painter->fillRect(row, QColor::fromRgba(ThemeColors::highlight));
    else if (option.state & QStyle::State_MouseOver)
        painter->fillRect(row, QColor(0xF3, 0xF6, 0xF8));

    const QRectF icon = iconBox(row);
    switch (index.data(TransactionListModel::IconRole).toInt()) {
    case TransactionListModel::pendingIcon:
        paintGear(painter, icon, _gearAngle ? _gearAngle() : 0.0);
        break;
    case TransactionListModel::successIcon:
        paintCheck(painter, icon);
        break;
    default:
        paintError(painter, icon);
        break;
    }

    // The texts start 12 + 28 + 14 = 54 pixels from the left, while iconArea() ends after 41. A
    // gear's frame therefore never intersects this rectangle, and that is what lets it skip the
    // texts.
    const QRect text = row.adjusted(padding + iconSize + iconGap, 8, -padding, -8);
    if (_exposed.isEmpty() || _exposed.intersects(text))
        _paintTexts(painter, text, index);

    painter->setPen(QPen(QColor::fromRgba(ThemeColors::lightGrey), 1));
    // bottom() is the last pixel row inside the rectangle. Half a pixel further is the middle of
    // that row, so the antialiased line fills it instead of smearing over two.
    painter->drawLine(QPointF(row.left(), row.bottom() + 0.5), QPointF(row.right() + 1, row.bottom() + 0.5));
    painter->restore();
}

// A row of 76 at the origin gives a box at 12,24 of 28 by 28, and so an area at 11,23 of 30 by 30.
QRect TransactionRowDelegate::iconArea(const QRect& row)
{
    // Antialiased edges reach half a pixel beyond the box.
    return iconBox(row).toAlignedRect().adjusted(-1, -1, 1, 1);
}

void TransactionRowDelegate::_paintTexts(QPainter* painter, const QRect& text, const QModelIndex& index) const
{
    painter->setPen(QColor::fromRgba(ThemeColors::greyBlue));
    painter->setFont(_titleFont);
    const QRect titleLine(text.left(), text.top(), text.width(), _titleMetrics.height());
    const QStaticText amount = _line(index.data(TransactionListModel::AmountRole).toString(), Font::title);
    drawLine(painter, titleLine, Qt::AlignRight, amount);
    // The amount is drawn whole and the title gets what is left: with 500 pixels and an amount
    // 60.2 wide, 500 - 61 - 100 = 339. The result can be negative in a narrow view, and must be
    // raised to 0 because _line() takes a negative room as "do not cut".
    const int titleRoom = titleLine.width() - static_cast<int>(std::ceil(amount.size().width())) - amountGap;
    drawLine(painter, titleLine, Qt::AlignLeft,
             _line(index.data(TransactionListModel::TitleRole).toString(), Font::title, std::max(titleRoom, 0)));

    painter->setFont(_lineFont);
    const int lineHeight = _lineMetrics.height();
    // bottom() lies one pixel above the edge below, so + 5 leaves a gap of 4 pixels, and + 3
    // further down a gap of 2.
    const QRect line1(text.left(), titleLine.bottom() + 5, text.width(), lineHeight);
    drawLine(painter, line1, Qt::AlignLeft,
             _line(index.data(TransactionListModel::Line1Role).toString(), Font::line, line1.width()));
    const QRect line2(text.left(), line1.bottom() + 3, text.width(), lineHeight);
    const QStaticText date = _line(index.data(TransactionListModel::DateRole).toString(), Font::line);
    drawLine(painter, line2, Qt::AlignRight, date);
    const int line2Room = line2.width() - static_cast<int>(std::ceil(date.size().width())) - 24;
    drawLine(painter, line2, Qt::AlignLeft,
             _line(index.data(TransactionListModel::Line2Role).toString(), Font::line, std::max(line2Room, 0)));
}

QStaticText TransactionRowDelegate::_line(const QString& text, Font font, int room) const
{
    // Font and room belong to the key because the same text is laid out differently for each, as
    // in "0/339/Zahlung". The text comes last, so slashes inside it cannot make two keys alike.
    const QString key =
        QString::number(static_cast<int>(font)) + QLatin1Char('/') + QString::number(room) + QLatin1Char('/') + text;
    if (const auto known = _lines.constFind(key); known != _lines.cend())
        return *known;
    // Shown texts change a few times per payment; the cache only has to outlast the rows in sight.
    if (_lines.size() >= 2000)
        _lines.clear();
    const QFont& shape = font == Font::title ? _titleFont : _lineFont;
    const QFontMetrics& metrics = font == Font::title ? _titleMetrics : _lineMetrics;
    QStaticText line(room < 0 ? text : metrics.elidedText(text, Qt::ElideRight, room));
    line.setTextFormat(Qt::PlainText);
    line.setTextWidth(-1);
    // Without this, size() would measure in the default font, and drawLine() asks for the size
    // before it draws. The painter must carry the same font when drawing, or the text is laid out
    // again.
    line.prepare(QTransform(), shape);
    // Returned by value, since a later call may clear the cache while _paintTexts() still holds
    // the amount.
    return *_lines.insert(key, line);
}

namespace {
// The gear around its centre, unturned. Made once per size: the path operations cost more than the
// drawing, and a pending row draws its gear 25 times a second.
QPainterPath gearShape(qreal outer)
{
    // Only the last size is kept, so callers alternating between two sizes would rebuild the path
    // every time.
    static qreal madeFor = -1;
    static QPainterPath made;
    if (outer == madeFor)
        return made;
    const qreal body = outer * 0.72;
    QPainterPath gear;
    gear.addEllipse(QPointF(0, 0), body, body);
    constexpr int teeth = 8;
    for (int i = 0; i < teeth; ++i) {
        QPainterPath tooth;
        const qreal width = outer * 0.36;
        // The tooth reaches 2 units into the body so that both merge without a seam: for an outer
        // radius of 14 the body ends at 10.08 and the tooth runs from 14 down to 8.08.
        tooth.addRoundedRect(QRectF(-width / 2, -outer, width, outer - body + 2), 1.5, 1.5);
        gear.addPath(QTransform().rotate(360.0 / teeth * i).map(tooth));
    }
    // Under the default odd-even rule, the overlaps of teeth and body would turn into gaps.
    gear.setFillRule(Qt::WindingFill);
    QPainterPath hole;
    hole.addEllipse(QPointF(0, 0), outer * 0.3, outer * 0.3);
    made = gear.simplified().subtracted(hole);
    madeFor = outer;
    return made;
}
} // namespace

void TransactionRowDelegate::paintGear(QPainter* painter, QRectF box, qreal angle)
{
    painter->save();
    // The path lies around the origin, so the origin has to move to the box's centre before the
    // turn; the other way round the gear would circle about the painter's old origin.
    painter->translate(box.center());
    painter->rotate(angle);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor::fromRgba(StatusColours::busy));
    painter->drawPath(gearShape(box.width() / 2.0));
    painter->restore();
}

void TransactionRowDelegate::paintCheck(QPainter* painter, QRectF box)
{
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor::fromRgba(StatusColours::ready));
    painter->drawEllipse(box);
    QPen pen(Qt::white, box.width() * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    const qreal w = box.width();
    QPainterPath check;
    check.moveTo(box.left() + w * 0.27, box.top() + w * 0.52);
    check.lineTo(box.left() + w * 0.44, box.top() + w * 0.68);
    check.lineTo(box.left() + w * 0.74, box.top() + w * 0.35);
    painter->drawPath(check);
    painter->restore();
}

void TransactionRowDelegate::paintError(QPainter* painter, QRectF box)
{
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor::fromRgba(StatusColours::unusable));
    painter->drawEllipse(box);
    const qreal w = box.width();
    painter->setBrush(Qt::white);
    painter->drawRoundedRect(QRectF(box.center().x() - w * 0.06, box.top() + w * 0.2, w * 0.12, w * 0.4), w * 0.05,
                             w * 0.05);
    painter->drawEllipse(QPointF(box.center().x(), box.top() + w * 0.74), w * 0.075, w * 0.075);
    painter->restore();
}
