#pragma once

#include <QDate>
#include <QWidget>

class QLabel;

// The bar along the bottom of every page: the copyright notice in white on grey-blue, centred.
class BottomBarWidget : public QWidget
{
    Q_OBJECT
public:
    struct Fields
    {
        // The notice runs up to this day's year; read from the clock whenever a bar is made.
        QDate today = QDate::currentDate();
    };

    explicit BottomBarWidget(Fields fields, QWidget* parent = nullptr);

    QString text() const;

private:
    QLabel* _text;
};
