#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class ToggleSwitch;

// An on/off switch in a row: "1" or "0" in bold, the switch, then the text for the current state in bold
// when one is given. A toggle by the user is reported through onChanged.
class EditableBinaryField : public QWidget
{
    Q_OBJECT
public:
    struct Fields
    {
        bool value = false;
        // Called with the new value when the user toggles the switch.
        std::function<void(bool)> onChanged{};
        bool enabled = true;
        // Shown beside the switch while the value is true (or false); nothing when empty.
        QString trueText{};
        QString falseText{};
        // For assistive technology; without one, the text shown for the current state ("1" or "0" when
        // no state texts are given).
        QString accessibleName{};
    };

    explicit EditableBinaryField(Fields fields, QWidget* parent = nullptr);

    bool value() const { return _value; }
    // Shows `value` without reporting it through onChanged.
    void setValue(bool value);

private:
    void _toggled(bool value);
    void _showValue();

    std::function<void(bool)> _onChanged;
    QString _trueText;
    QString _falseText;
    QString _givenName;
    bool _value;
    QLabel* _digit;
    ToggleSwitch* _switch;
    QLabel* _stateText;
};
