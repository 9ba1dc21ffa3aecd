#pragma once

#include <QAbstractButton>

// An on/off switch: a rounded track with a round knob that sits at the right when on.
// Toggles with a click and with the Space key, like a check box, and tells assistive technology it is one.
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Where the knob's centre lies for the current state; for tests of the picture and for hit areas.
    QPointF knobCentre() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF _trackRect() const;
};
