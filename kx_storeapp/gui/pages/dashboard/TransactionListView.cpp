/*
 * Keeps repaints of a list down to what changed: a data change marks just the changed rows'
 * rectangle as dirty, and the paint that follows tells the row delegate that rectangle before the
 * base class draws the rows through it.
 */
#include "gui/pages/dashboard/TransactionListView.h"

#include "gui/pages/dashboard/TransactionRowDelegate.h"

#include <QAccessible>
#include <QPaintEvent>

TransactionListView::TransactionListView(QWidget* parent) : QListView(parent)
{
    setUniformItemSizes(true);
}

void TransactionListView::paintEvent(QPaintEvent* event)
{
    auto* rows = qobject_cast<TransactionRowDelegate*>(itemDelegate());
    if (rows)
        rows->setExposed(event->rect());
    QListView::paintEvent(event);
    // An empty rectangle means no limit, so a paint call from outside this event draws the texts
    // as well.
    if (rows)
        rows->setExposed({});
}

void TransactionListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                      const QList<int>& roles)
{
    // Repainting in place holds only while no row can change its height or position.
    if (!topLeft.isValid() || !bottomRight.isValid() || !uniformItemSizes() || viewMode() != ListMode) {
        QListView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    if (isVisible())
        viewport()->update(visualRect(topLeft).united(visualRect(bottomRight)).intersected(viewport()->rect()));
#if QT_CONFIG(accessibility)
    // QListView would have sent this event; since it is bypassed here, screen readers learn of the
    // change from this one.
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::DataChanged);
        event.setFirstRow(topLeft.row());
        event.setLastRow(bottomRight.row());
        event.setFirstColumn(topLeft.column());
        event.setLastColumn(bottomRight.column());
        QAccessible::updateAccessibility(&event);
    }
#endif
}
