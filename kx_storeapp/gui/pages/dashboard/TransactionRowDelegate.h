#pragma once

#include <QFont>
#include <QFontMetrics>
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

    static void paintGear(QPainter* painter, QRectF box, qreal angle);
    static void paintCheck(QPainter* painter, QRectF box);
    static void paintError(QPainter* painter, QRectF box);

private:
    std::function<qreal()> _gearAngle;
    // Made once: every repaint of a row, each frame of a turning gear included, needs them.
    QFont _titleFont;
    QFont _lineFont;
    QFontMetrics _titleMetrics;
    QFontMetrics _lineMetrics;
};
