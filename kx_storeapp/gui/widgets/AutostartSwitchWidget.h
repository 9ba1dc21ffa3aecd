#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class ToggleSwitch;

// "Autostart:" followed by a switch. Only shows the state it is given and reports a toggle; whoever owns the
// setting changes it.
class AutostartSwitchWidget : public QWidget
{
    Q_OBJECT
public:
    struct Fields
    {
        QString text{};
        bool enabled = false;
        std::function<void(bool)> onToggled{};
    };

    explicit AutostartSwitchWidget(Fields fields, QWidget* parent = nullptr);

    ToggleSwitch* toggleSwitch() const { return _switch; }

private:
    ToggleSwitch* _switch;
};
