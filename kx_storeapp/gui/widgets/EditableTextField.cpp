#include "gui/widgets/EditableTextField.h"

#include "gui/widgets/ThemeColors.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QToolTip>
#include <QValidator>

#include <utility>

namespace {
// Styles choose their own mask character (Fusion draws "●"); an obscured field always shows "•".
class BulletMaskStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter) {
            return 0x2022;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

constexpr int underlineSpace = 6;
constexpr int refusedTextMs = 6000;
} // namespace

EditableTextField::EditableTextField(Fields fields, QWidget* parent)
    : QLineEdit(fields.text, parent), _onChanged(std::move(fields.onChanged)),
      _filter(std::move(fields.inputFormatters)), _underlined(fields.underlined), _obscured(fields.obscureText),
      _value(fields.text), _refusedText(std::move(fields.refusedText))
{
    setValidator(_filter.get());
    setEnabled(fields.enabled);
    setFocusPolicy(Qt::StrongFocus);
    setFrame(false);
    setContentsMargins(0, 0, 0, 0);
    setTextMargins(0, _underlined ? underlineSpace / 2 : 0, 0, _underlined ? underlineSpace : 0);

    QPalette colours = palette();
    colours.setColor(QPalette::Text, QColor::fromRgba(ThemeColors::greyBlue));
    colours.setColor(QPalette::Disabled, QPalette::Text, QColor::fromRgba(ThemeColors::textDisabled));
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Highlight, QColor::fromRgba(ThemeColors::highlight));
    colours.setColor(QPalette::HighlightedText, QColor::fromRgba(ThemeColors::greyBlue));
    setPalette(colours);

    if (_obscured) {
        auto* mask = new BulletMaskStyle;
        mask->setParent(this);
        setStyle(mask);
        setEchoMode(QLineEdit::Password);
    }
    // The text of an obscured field is a secret and must not be read out as its name.
    setAccessibleName(!fields.accessibleName.isEmpty() ? fields.accessibleName : _obscured ? QString() : fields.text);
}

void EditableTextField::setValue(const QString& value)
{
    // A name taken from the text follows it.
    if (!_obscured && accessibleName() == _value)
        setAccessibleName(value);
    _value = value;
    setText(value);
}

void EditableTextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Back from the context menu or from another window, the edit goes on where it was.
    if (_editGoesOn(event->reason())) {
        return;
    }
    selectAll();
    _selectAllOnPress = event->reason() == Qt::MouseFocusReason;
}

void EditableTextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    _selectAllOnPress = false;
    if (_editGoesOn(event->reason())) {
        return;
    }
    // Left by a click elsewhere or by Tab: the text is taken as shown, spaces and all.
    if (_takeOver(text())) {
        _report();
    }
}

void EditableTextField::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (std::exchange(_selectAllOnPress, false)) {
        selectAll();
    }
}

void EditableTextField::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        event->accept();
        // A secret is taken as typed: a space at its end may belong to it.
        const QString candidate = _obscured ? text() : text().trimmed();
        if (candidate != text()) {
            setText(candidate);
        }
        const bool changed = _takeOver(candidate);
        // The focus loss that follows finds nothing left to commit.
        clearFocus();
        if (changed) {
            _report();
        }
        return;
    }
    case Qt::Key_Escape:
        event->accept();
        setText(_value);
        clearFocus();
        return;
    case Qt::Key_Space:
        if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) {
            break;
        }
        // Consumed even when refused, so that no enclosing list or dialog acts on it. insert() passes the
        // filter like any typed character: a digits-only field stays digits only.
        event->accept();
        if (!isReadOnly()) {
            insert(QStringLiteral(" "));
        }
        return;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void EditableTextField::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (!_underlined) {
        return;
    }
    const bool focused = hasFocus();
    const int thickness = focused ? 2 : 1;
    const QRgb colour = !isEnabled() ? ThemeColors::textDisabled
                        : focused    ? ThemeColors::accent
                                     : ThemeColors::greyBlue;
    QPainter painter(this);
    painter.fillRect(0, height() - thickness, width(), thickness, QColor::fromRgba(colour));
}

bool EditableTextField::_editGoesOn(Qt::FocusReason reason)
{
    // The field's own context menu and a switch to another window take the focus only for a while: the
    // field keeps its place as the window's focus and the edit is not finished.
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

bool EditableTextField::_admits(const QString& candidate) const
{
    if (!_filter) {
        return true;
    }
    QString probe = candidate;
    int position = static_cast<int>(probe.size());
    return _filter->validate(probe, position) == QValidator::Acceptable;
}

bool EditableTextField::_takeOver(const QString& candidate)
{
    if (candidate == _value) {
        return false;
    }
    if (!_admits(candidate)) {
        // Show the value that still holds rather than a text that was never taken, and say why.
        setText(_value);
        _sayRefused(candidate);
        return false;
    }
    _value = candidate;
    if (!accessibleDescription().isEmpty())
        setAccessibleDescription(QString());
    return true;
}

void EditableTextField::_sayRefused(const QString& candidate)
{
    if (!_refusedText.isEmpty()) {
        // Under the field, where the eye still is; it stays a few seconds or until the pointer moves over it.
        QToolTip::showText(mapToGlobal(QPoint(0, height())), _refusedText, this, QRect(), refusedTextMs);
        setAccessibleDescription(_refusedText);
    }
    emit refused(candidate);
}

void EditableTextField::_report()
{
    // The callback may delete this field (a dialog that closes on the change): it works on copies.
    const auto onChanged = _onChanged;
    const QString value = _value;
    if (onChanged) {
        onChanged(value);
    }
}
