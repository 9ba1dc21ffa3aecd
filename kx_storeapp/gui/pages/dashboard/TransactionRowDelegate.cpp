#include "pages/dashboard/TransactionRowDelegate.h"

#include "pages/dashboard/StatusColours.h"
#include "pages/dashboard/TransactionListModel.h"
#include "widgets/TextStyles.h"
#include "widgets/ThemeColors.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
constexpr int padding = 12;
constexpr int iconSize = 28;
constexpr int iconGap = 14;
// The title never runs closer than this to the amount.
constexpr int amountGap = 100;

QFont lineFont()
{
    return TextStyles::font(11, QFont::Normal);
}
} // namespace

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
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect;
    if (option.state & QStyle::State_Selected)
        painter->fillRect(row, QColor::fromRgba(ThemeColors::highlight));
    else if (option.state & QStyle::State_MouseOver)
        painter->fillRect(row, QColor(0xF3, 0xF6, 0xF8));

    const QRectF icon(row.left() + padding, row.top() + (row.height() - iconSize) / 2.0, iconSize, iconSize);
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

    const QRect text = row.adjusted(padding + iconSize + iconGap, 8, -padding, -8);
    const QColor ink = QColor::fromRgba(ThemeColors::greyBlue);
    const int titleHeight = _titleMetrics.height();
    const int lineHeight = _lineMetrics.height();

    painter->setPen(ink);
    painter->setFont(_titleFont);
    const QString amount = index.data(TransactionListModel::AmountRole).toString();
    const int amountWidth = _titleMetrics.horizontalAdvance(amount);
    const QRect titleLine(text.left(), text.top(), text.width(), titleHeight);
    painter->drawText(titleLine, Qt::AlignRight | Qt::AlignVCenter, amount);
    const QRect titleRoom = titleLine.adjusted(0, 0, -(amountWidth + amountGap), 0);
    const QString title = _titleMetrics.elidedText(index.data(TransactionListModel::TitleRole).toString(),
                                                   Qt::ElideRight, std::max(titleRoom.width(), 0));
    painter->drawText(titleRoom, Qt::AlignLeft | Qt::AlignVCenter, title);

    painter->setFont(_lineFont);
    const QFontMetrics& smallMetrics = _lineMetrics;
    const QRect line1(text.left(), titleLine.bottom() + 5, text.width(), lineHeight);
    painter->drawText(
        line1, Qt::AlignLeft | Qt::AlignVCenter,
        smallMetrics.elidedText(index.data(TransactionListModel::Line1Role).toString(), Qt::ElideRight, line1.width()));
    const QRect line2(text.left(), line1.bottom() + 3, text.width(), lineHeight);
    const QString date = index.data(TransactionListModel::DateRole).toString();
    const int dateWidth = smallMetrics.horizontalAdvance(date);
    painter->drawText(line2, Qt::AlignRight | Qt::AlignVCenter, date);
    painter->drawText(line2.adjusted(0, 0, -(dateWidth + 24), 0), Qt::AlignLeft | Qt::AlignVCenter,
                      smallMetrics.elidedText(index.data(TransactionListModel::Line2Role).toString(), Qt::ElideRight,
                                              std::max(line2.width() - dateWidth - 24, 0)));

    painter->setPen(QPen(QColor::fromRgba(ThemeColors::lightGrey), 1));
    painter->drawLine(QPointF(row.left(), row.bottom() + 0.5), QPointF(row.right() + 1, row.bottom() + 0.5));
    painter->restore();
}

namespace {
// The gear around its centre, unturned. Made once per size: the path operations cost more than the
// drawing, and a pending row draws its gear 25 times a second.
QPainterPath gearShape(qreal outer)
{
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
        tooth.addRoundedRect(QRectF(-width / 2, -outer, width, outer - body + 2), 1.5, 1.5);
        gear.addPath(QTransform().rotate(360.0 / teeth * i).map(tooth));
    }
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
