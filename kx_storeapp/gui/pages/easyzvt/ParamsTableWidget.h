#pragma once

#include <QString>
#include <QWidget>

class QGridLayout;

// The two-column grid both easyZVT tables are drawn in: bold headings, then one row per registry value with
// its name on the left, the value's widget on the right and a thin line under each row.
class ParamsTableWidget : public QWidget
{
    Q_OBJECT
public:
    ParamsTableWidget(const QString& parameterHeading, const QString& valueHeading, QWidget* parent = nullptr);

    // The row's name cell is a label with the registry value name; `value` is taken over.
    void addRow(const QString& valueName, QWidget* value);
    int rowCount() const { return _rows; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QGridLayout* _grid;
    int _rows = 0;
};
