#pragma once

#include <QVariantAnimation>
#include <QWidget>

// The picture at the start of a terminal's entry: a card terminal at rest, a gear turning once every two
// seconds while a payment runs on it.
class TerminalStatusIcon : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool spinning READ spinning)
public:
    explicit TerminalStatusIcon(QWidget* parent = nullptr);

    bool spinning() const { return _spinning; }
    void setSpinning(bool spinning);

    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _paintTerminal(QPainter& painter) const;
    void _paintGear(QPainter& painter) const;

    QVariantAnimation _turn;
    bool _spinning = false;
};
