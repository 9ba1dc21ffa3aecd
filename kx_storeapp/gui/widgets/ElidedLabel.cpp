#include "gui/widgets/ElidedLabel.h"

#include <QFontMetrics>

ElidedLabel::ElidedLabel(Fields fields, QWidget* parent)
    : QLabel(parent), _text(std::move(fields.text)), _suffix(std::move(fields.suffix)), _bold(fields.bold)
{
    setTextFormat(_bold ? Qt::RichText : Qt::PlainText);
    // Its whole width when there is room, down to the ellipsis and the suffix when there is not.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    _show();
}

void ElidedLabel::setFullText(const QString& text)
{
    if (text == _text)
        return;
    _text = text;
    updateGeometry();
    _show();
}

QFont ElidedLabel::_textFont() const
{
    QFont shown = font();
    if (_bold)
        shown.setBold(true);
    return shown;
}

QSize ElidedLabel::sizeHint() const
{
    const int whole = QFontMetrics(_textFont()).horizontalAdvance(_text) + fontMetrics().horizontalAdvance(_suffix);
    // A little room to spare: the text's advance is rounded, and a hint to the pixel could elide it.
    return {whole + contentsMargins().left() + contentsMargins().right() + 2, QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for the suffix and the ellipsis.
    const int least = fontMetrics().horizontalAdvance(_suffix) + QFontMetrics(_textFont()).horizontalAdvance(u'…');
    return {least, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    _show();
}

void ElidedLabel::_show()
{
    const QFontMetrics textMetrics(_textFont());
    const int room = contentsRect().width() - fontMetrics().horizontalAdvance(_suffix);
    // Before the first layout the label has no width of its own yet: shown whole until it has one.
    const bool fits = !testAttribute(Qt::WA_Resized) || textMetrics.horizontalAdvance(_text) <= room;
    const QString shown = fits ? _text : textMetrics.elidedText(_text, Qt::ElideRight, qMax(0, room));
    _elided = shown != _text;
    setToolTip(_elided ? _text + _suffix : QString());
    if (_bold)
        setText(QStringLiteral("<b>%1</b>%2").arg(shown.toHtmlEscaped(), _suffix.toHtmlEscaped()));
    else
        setText(shown + _suffix);
    // The whole text for a screen reader, however much is shown.
    setAccessibleName(_text + _suffix);
}
