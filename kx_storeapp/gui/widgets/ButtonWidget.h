#pragma once

#include <QIcon>
#include <QPushButton>
#include <QRgb>
#include <QString>

#include "gui/widgets/ThemeColors.h"

#include <functional>

// A flat button with a white label on a coloured background. It is active only with an action and enabled;
// otherwise it is light grey, takes no focus and does nothing. Click, Space and Enter run the action once.
// setEnabled() turns the same button grey or coloured: a dialog never needs a new one for a new state.
class ButtonWidget : public QPushButton
{
    Q_OBJECT
public:
    struct Fields
    {
        QString text{};
        std::function<void()> action{};
        QRgb background = ThemeColors::accent;
        bool enabled = true;
        // For a button without text.
        QIcon icon{};
        // For assistive technology; without one, the visible text.
        QString accessibleName{};
    };

    explicit ButtonWidget(Fields fields, QWidget* parent = nullptr);

    // The colour the button is drawn in: the given one while active, else light grey.
    QRgb shownBackground() const;

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void _run();
    void _restyle();

    std::function<void()> _action;
    QRgb _background;
};
