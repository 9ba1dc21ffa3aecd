#pragma once

#include <QValidator>

// The filter of number fields: admits the digits 0-9 only, and accepts a text only when it reads as a number
// within [minimum, maximum]. Anything else that is made of digits (empty, out of range, too long to read)
// may be typed but is not acceptable, so a field refuses to commit it. Not locale-aware on purpose: the
// values are registry numbers and ports, never written with group separators.
class DigitsValidator : public QValidator
{
    Q_OBJECT
public:
    DigitsValidator(qint64 minimum, qint64 maximum, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

    qint64 minimum() const { return _minimum; }
    qint64 maximum() const { return _maximum; }

private:
    qint64 _minimum;
    qint64 _maximum;
};
