#pragma once

#include "gui/widgets/ThemeColors.h"

#include <QComboBox>
#include <QList>
#include <QString>
#include <QWheelEvent>

#include <functional>
#include <utility>

// A drop-down choice over values of one type (an easyZVT enumeration, say). Each item reads
// "<code> - <name>", or the name alone in bold with nameOnly. Choosing an item reports it through onChanged.
// The wheel changes the choice only while the field has the focus; otherwise it goes on to the page.
template <typename T> class EditableComboField : public QComboBox
{
public:
    struct Fields
    {
        // The current value; one of the items.
        T value{};
        // The choices in display order.
        QList<T> items{};
        // An item's code, and its display name.
        std::function<QString(const T&)> itemValueText{};
        std::function<QString(const T&)> itemNameText{};
        // Called with the item the user chose.
        std::function<void(const T&)> onChanged{};
        bool nameOnly = false;
        bool enabled = true;
        // For assistive technology; without one, the text of the item shown.
        QString accessibleName{};
    };

    explicit EditableComboField(Fields fields, QWidget* parent = nullptr)
        : QComboBox(parent), _items(std::move(fields.items)), _onChanged(std::move(fields.onChanged)),
          _givenName(std::move(fields.accessibleName)), _value(std::move(fields.value))
    {
        // Only the weight is set: the rest of the font still comes from the window.
        QFont bold;
        bold.setBold(true);
        for (const T& item : _items) {
            const QString name = fields.itemNameText ? fields.itemNameText(item) : QString();
            if (fields.nameOnly) {
                addItem(name);
                setItemData(count() - 1, bold, Qt::FontRole);
            } else {
                const QString code = fields.itemValueText ? fields.itemValueText(item) : QString();
                addItem(code + QStringLiteral(" - ") + name);
            }
        }
        if (fields.nameOnly) {
            // The closed field shows the current item as the list does.
            setFont(bold);
        }
        QPalette colours = palette();
        for (const auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText}) {
            colours.setColor(role, QColor::fromRgba(ThemeColors::greyBlue));
            colours.setColor(QPalette::Disabled, role, QColor::fromRgba(ThemeColors::textDisabled));
        }
        setPalette(colours);
        setFocusPolicy(Qt::StrongFocus);
        setCurrentIndex(static_cast<int>(_items.indexOf(_value)));
        // A disabled combo box neither opens nor takes keys.
        setEnabled(fields.enabled);
        _nameAfterShownItem();
        // activated, not currentIndexChanged: only the user's choices are reported.
        connect(this, &QComboBox::activated, this, [this](int index) { _chosen(index); });
    }

    const T& value() const { return _value; }
    // Shows `value`, one of the items, without reporting it through onChanged.
    void setValue(const T& value)
    {
        _value = value;
        setCurrentIndex(static_cast<int>(_items.indexOf(_value)));
        _nameAfterShownItem();
    }

protected:
    // The wheel scrolls the page under the pointer: only a field the user is at (it has the focus) takes it,
    // so that scrolling past never changes a setting.
    void wheelEvent(QWheelEvent* event) override
    {
        if (!hasFocus()) {
            event->ignore();
            return;
        }
        QComboBox::wheelEvent(event);
    }

private:
    void _chosen(int index)
    {
        if (index < 0 || index >= _items.size()) {
            return;
        }
        _value = _items.at(index);
        _nameAfterShownItem();
        // The callback may delete this field: it works on copies and is the last thing done here.
        const auto onChanged = _onChanged;
        const T value = _value;
        if (onChanged) {
            onChanged(value);
        }
    }

    void _nameAfterShownItem() { setAccessibleName(!_givenName.isEmpty() ? _givenName : currentText()); }

    QList<T> _items;
    std::function<void(const T&)> _onChanged;
    QString _givenName;
    T _value;
};
