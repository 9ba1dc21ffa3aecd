#pragma once

#include <QLineEdit>
#include <QString>

#include <functional>
#include <memory>

class QValidator;

// A one-line text editor that reports a finished edit once, through onChanged:
// Enter commits the trimmed text, leaving the field commits the text as shown, Escape puts the value back.
// A text the filter does not accept (a number out of range, say) is never committed: the value is shown again,
// and the field says why (refusedText, beside the field) and reports refused().
class EditableTextField : public QLineEdit
{
    Q_OBJECT
public:
    struct Fields
    {
        // The value shown when the field is created.
        QString text{};
        // Called with the new value when an edit is committed.
        std::function<void(const QString&)> onChanged{};
        // The filter on typed input (for number rows a DigitsValidator); may be shared between fields.
        std::shared_ptr<QValidator> inputFormatters{};
        bool enabled = true;
        // Show an underline; otherwise the field has no border and no padding.
        bool underlined = false;
        // Show each character as "•". Such a text is a secret: it is never trimmed and never becomes the
        // accessible name.
        bool obscureText = false;
        // For assistive technology; without one, the text the field was created with (unless obscured).
        QString accessibleName{};
        // Shown beside the field when a committed text is refused by the filter ("Please enter a whole
        // number from 0 to 65535."), so that a refusal is never silent.
        QString refusedText{};
    };

    explicit EditableTextField(Fields fields, QWidget* parent = nullptr);

    // The last committed text (at first the created one); text() is what is shown while editing.
    const QString& value() const { return _value; }
    // Shows `value` as the committed text, as if the field had been made with it; a text being typed is
    // dropped. Not reported through onChanged.
    void setValue(const QString& value);
    const QString& refusedText() const { return _refusedText; }

signals:
    // A committed text the filter does not accept; the value before stays.
    void refused(const QString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static bool _editGoesOn(Qt::FocusReason reason);
    bool _admits(const QString& candidate) const;
    bool _takeOver(const QString& candidate);
    void _sayRefused(const QString& candidate);
    void _report();

    std::function<void(const QString&)> _onChanged;
    std::shared_ptr<QValidator> _filter;
    bool _underlined;
    bool _obscured;
    QString _value;
    QString _refusedText;
    // A click that brings the focus selects the whole text after the press has placed the caret.
    bool _selectAllOnPress = false;
};
