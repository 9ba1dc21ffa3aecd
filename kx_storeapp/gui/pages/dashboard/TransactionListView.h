#pragma once

#include <QListView>

// The view of a transaction list. Its rows are all one height, so a changed row is repainted where it is:
// QListView would lay out every row again and repaint the whole list for the change of one. Its row
// painter learns which part is being repainted, so that a turning gear does not draw the row's texts.
class TransactionListView : public QListView
{
    Q_OBJECT
public:
    explicit TransactionListView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
};
