#pragma once

#include <QMargins>
#include <QString>
#include <QWidget>

class QLabel;

// A white card with padding 16 around a column: the title in the large title style when one is given, then
// the content. The margin around the card is the caller's.
class ContentCard : public QWidget
{
    Q_OBJECT
public:
    struct Fields
    {
        QString title{};
        // Taken over by the card; may be null.
        QWidget* content = nullptr;
        QMargins margin{};
    };

    explicit ContentCard(Fields fields, QWidget* parent = nullptr);

    // The white area, without the margin.
    QRect cardRect() const { return rect().marginsRemoved(_margin); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QMargins _margin;
    QLabel* _title = nullptr;
};
