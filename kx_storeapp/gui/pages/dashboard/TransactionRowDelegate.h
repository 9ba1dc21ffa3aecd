#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

#include <functional>

// Paints a row of a TransactionListModel: the status icon, the title with the amount at the right, and two
// small lines below, the second with the date at the right; a divider line under the row. No widget per row.
class TransactionRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 76;

    // gearAngle: the pending gear's current turn in degrees; the page's one tick drives it.
    explicit TransactionRowDelegate(std::function<qreal()> gearAngle, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where a row's status icon is drawn: a turning gear repaints only this.
    static QRect iconArea(const QRect& row);
    // The part of the view being repainted (empty: all of it). Text shaping is most of a row's cost, and
    // a gear's frame does not reach the texts.
    void setExposed(const QRect& exposed) { _exposed = exposed; }

    static void paintGear(QPainter* painter, QRectF box, qreal angle);
    static void paintCheck(QPainter* painter, QRectF box);
    static void paintError(QPainter* painter, QRectF box);

private:
    enum class Font
    {
        title,
        line
    };

    void _paintTexts(QPainter* painter, const QRect& text, const QModelIndex& index) const;
    // The text laid out once in the font, cut to `room` pixels with an ellipsis (-1: whole).
    QStaticText _line(const QString& text, Font font, int room = -1) const;

    std::function<qreal()> _gearAngle;
    // Made once: every repaint of a row, each frame of a turning gear included, needs them.
    QFont _titleFont;
    QFont _lineFont;
    QFontMetrics _titleMetrics;
    QFontMetrics _lineMetrics;
    QRect _exposed;
    // A new row moves every row in sight, and each is drawn again with the same texts: shaping them again
    // was most of a repaint.
    mutable QHash<QString, QStaticText> _lines;
};
