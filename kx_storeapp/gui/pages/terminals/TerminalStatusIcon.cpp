#include "gui/pages/terminals/TerminalStatusIcon.h"

#include "gui/widgets/ThemeColors.h"

#include <QPainter>
#include <QPainterPath>

#include <numbers>

namespace {
constexpr int teeth = 8;
} // namespace

TerminalStatusIcon::TerminalStatusIcon(QWidget* parent) : QWidget(parent)
{
    setFixedSize(sizeHint());
    _turn.setStartValue(0.0);
    _turn.setEndValue(360.0);
    _turn.setDuration(2000);
    _turn.setLoopCount(-1);
    connect(&_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void TerminalStatusIcon::setSpinning(bool spinning)
{
    if (spinning == _spinning)
        return;
    _spinning = spinning;
    if (_spinning)
        _turn.start();
    else
        _turn.stop();
    // Stopping sends no further valueChanged, so without this call the last gear would stay on
    // screen.
    update();
}

void TerminalStatusIcon::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (_spinning)
        _paintGear(painter);
    else
        _paintTerminal(painter);
}

void TerminalStatusIcon::_paintTerminal(QPainter& painter) const
{
    const QColor colour = QColor::fromRgba(ThemeColors::greyBlue);
    const QRectF body(7, 2, 18, 28);
    painter.setPen(QPen(colour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(body, 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRect(QRectF(11, 6, 10, 7));
    // Three rows of keys.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            painter.drawEllipse(QPointF(12 + column * 4, 18 + row * 4), 1.2, 1.2);
}

void TerminalStatusIcon::_paintGear(QPainter& painter) const
{
    const QPointF centre(width() / 2.0, height() / 2.0);
    // Moving the origin first makes the rotation turn about the icon's centre instead of its
    // corner.
    painter.translate(centre);
    painter.rotate(_turn.currentValue().toDouble());
    QPainterPath gear;
    gear.setFillRule(Qt::OddEvenFill);
    gear.addEllipse(QPointF(0, 0), 10, 10);
    for (int tooth = 0; tooth < teeth; ++tooth) {
        // In radians: tooth 2 of 8 stands at 2 * 2 * pi / 8, a quarter turn.
        const double angle = tooth * 2 * std::numbers::pi / teeth;
        QPainterPath toothPath;
        // Reaches from 8 to 15 above the centre, two units into the disc of radius 10, so that the
        // union leaves no gap.
        toothPath.addRect(QRectF(-3, -15, 6, 7));
        QTransform turn;
        turn.rotateRadians(angle);
        gear = gear.united(turn.map(toothPath));
    }
    QPainterPath hole;
    hole.addEllipse(QPointF(0, 0), 4, 4);
    gear = gear.subtracted(hole);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(ThemeColors::accent));
    painter.drawPath(gear);
}
