#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

struct PageContext;
class QTableWidget;

// The page support technicians read over the phone: version, path, the state of easyZVT and of the HTTP
// service, the operating system and the process environment, one property per row. Clicking a row, or Enter
// or Space on the selected one, copies its value. Values are read again at each rebuild; the page does not
// listen to the services, it is rebuilt when the operating system's name arrives.
class AppInformation : public QWidget
{
    Q_OBJECT
public:
    explicit AppInformation(PageContext& context, QWidget* parent = nullptr);

    // The row of the table ("infoTable") whose first cell is the label; -1 when there is none.
    int rowOf(const QString& label) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row
    {
        QString label;
        // As shown and copied: a secret is already masked here.
        QString value;
    };

    QList<Row> _readRows() const;
    void _rebuild();
    void _copy(int row);
    QCoro::Task<> _askPlatformVersion();

    PageContext& _context;
    QTableWidget* _table;
    QList<Row> _rows;
    QString _platformVersion;
};
