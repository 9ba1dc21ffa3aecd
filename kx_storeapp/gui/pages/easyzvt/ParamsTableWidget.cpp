#include "gui/pages/easyzvt/ParamsTableWidget.h"

#include "gui/widgets/TextStyles.h"
#include "gui/widgets/ThemeColors.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>

ParamsTableWidget::ParamsTableWidget(const QString& parameterHeading, const QString& valueHeading, QWidget* parent)
    : QWidget(parent), _grid(new QGridLayout(this))
{
    _grid->setContentsMargins(0, 0, 12, 0);
    _grid->setHorizontalSpacing(24);
    _grid->setVerticalSpacing(0);
    _grid->setColumnStretch(1, 1);
    int column = 0;
    for (const QString& heading : {parameterHeading, valueHeading}) {
        auto* label = new QLabel(heading, this);
        label->setFont(TextStyles::mediumTitle());
        // The value column's heading stands over the values, which have no inner margin of their own.
        label->setContentsMargins(column == 0 ? 8 : 0, 10, 8, 10);
        _grid->addWidget(label, 0, column++);
    }
    // Rows keep their height when the table is shorter than its view.
    _grid->setRowStretch(1, 1);
}

void ParamsTableWidget::addRow(const QString& valueName, QWidget* value)
{
    const int row = ++_rows;
    auto* name = new QLabel(valueName, this);
    name->setFont(TextStyles::body());
    name->setContentsMargins(8, 6, 8, 6);
    name->setMinimumHeight(36);
    _grid->addWidget(name, row, 0, Qt::AlignVCenter);
    value->setParent(this);
    _grid->addWidget(value, row, 1, Qt::AlignVCenter);
    _grid->setRowStretch(row, 0);
    _grid->setRowStretch(row + 1, 1);
}

void ParamsTableWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor::fromRgba(ThemeColors::lightGrey));
    // Under the headings and under every row: the lower edge of its taller cell (a cell's rectangle from the
    // grid is unreliable once word-wrapped values have made the rows depend on the width).
    for (int row = 0; row <= _rows; ++row) {
        int bottom = -1;
        for (int column = 0; column < 2; ++column)
            if (const QLayoutItem* cell = _grid->itemAtPosition(row, column))
                bottom = std::max(bottom, cell->geometry().bottom());
        if (bottom >= 0)
            painter.drawLine(0, bottom, width(), bottom);
    }
}
