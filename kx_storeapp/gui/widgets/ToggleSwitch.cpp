/*
 * Draws a switch by hand in a fixed 40 by 24 box, while the checked state and its toggling come
 * from QAbstractButton. Painting asks two helpers for the track and the knob's centre, both worked
 * out from the current size and state, so no position is stored that could go stale.
 */
#include "gui/widgets/ToggleSwitch.h"

#include "gui/widgets/ThemeColors.h"

#include <QPainter>

namespace {
constexpr int switchWidth = 40;
constexpr int switchHeight = 24;
constexpr qreal trackHeight = 14;
constexpr qreal knobRadius = 9;
// The knob's centre stays this far from either end, so the knob and the focus ring fit inside the widget.
constexpr qreal knobInset = switchHeight / 2.0;
} // namespace

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const
{
    return {switchWidth, switchHeight};
}

QRectF ToggleSwitch::_trackRect() const
{
    const qreal top = (height() - trackHeight) / 2.0;
    // Centres the track's round ends where the knob rests: at 40 by 24, left is 12 - 7 = 5 and the
    // track is 30 wide, its ends centred at x 12 and 28.
    const qreal left = knobInset - trackHeight / 2.0;
    return {left, top, width() - 2 * left, trackHeight};
}

QPointF ToggleSwitch::knobCentre() const
{
    const qreal x = isChecked() ? width() - knobInset : knobInset;
    return {x, height() / 2.0};
}

void ToggleSwitch::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        painter.setOpacity(0.4);
    }
    const QColor accent = QColor::fromRgba(ThemeColors::accent);

    QColor track = isChecked() ? accent : QColor::fromRgba(ThemeColors::lightGrey);
    if (isChecked()) {
        // Changes only the track's copy; accent stays opaque for the knob.
        track.setAlpha(0x80);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(track);
    const QRectF trackRect = _trackRect();
    painter.drawRoundedRect(trackRect, trackRect.height() / 2, trackRect.height() / 2);

    const QPointF centre = knobCentre();
    if (hasFocus()) {
        painter.setBrush(QColor::fromRgba(ThemeColors::highlight));
        // The radius of 12 equals knobInset, so a larger ring would be clipped.
        painter.drawEllipse(centre, knobRadius + 3, knobRadius + 3);
    }
    painter.setPen(isChecked() ? QPen(Qt::NoPen) : QPen(QColor::fromRgba(ThemeColors::greyBlue), 1));
    painter.setBrush(isChecked() ? accent : QColor::fromRgba(ThemeColors::card));
    painter.drawEllipse(centre, knobRadius, knobRadius);
}
