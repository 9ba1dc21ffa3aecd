#pragma once

#include <QLabel>
#include <QString>

// One line that never pushes its neighbours out of the row: when the text does not fit, its end is replaced
// by "…" and the whole text becomes the tool tip. A suffix (a till number, a client id) always stays whole;
// with `bold` the text is drawn bold before it. text() is what is shown.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    struct Fields
    {
        QString text{};
        QString suffix{};
        bool bold = false;
    };

    explicit ElidedLabel(Fields fields, QWidget* parent = nullptr);

    // The text as given, whether or not it is shown whole.
    const QString& fullText() const { return _text; }
    bool isElided() const { return _elided; }
    void setFullText(const QString& text);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _show();
    QFont _textFont() const;

    QString _text;
    const QString _suffix;
    const bool _bold;
    bool _elided = false;
};
