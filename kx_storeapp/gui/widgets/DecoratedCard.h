#pragma once

#include <QMargins>
#include <QRgb>
#include <QString>
#include <QWidget>

// A status card: a white box 185 high with rounded corners, a bar 12 wide in the status colour along its
// left edge, and beside it the title, the content (taking the free height) and the footer, as a rule a row
// of buttons.
class DecoratedCard : public QWidget
{
    Q_OBJECT
public:
    struct Fields
    {
        QString title{};
        QRgb statusColour = 0;
        QMargins margin{};
        // Both taken over by the card; either may be null.
        QWidget* content = nullptr;
        QWidget* footer = nullptr;
    };

    explicit DecoratedCard(Fields fields, QWidget* parent = nullptr);

    QRgb statusColour() const { return _statusColour; }
    // A status that changes keeps its card: only the bar is painted again.
    void setStatusColour(QRgb colour);
    // The white box, without the margin.
    QRect cardRect() const { return rect().marginsRemoved(_margin); }
    QRect barRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QMargins _margin;
    QRgb _statusColour;
};
