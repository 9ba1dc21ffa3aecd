/*
 * Sorts a typed text into three states: a foreign character is refused at once, while digits that
 * do not form a number in range stay editable.
 */
#include "gui/widgets/DigitsValidator.h"

#include <algorithm>

DigitsValidator::DigitsValidator(qint64 minimum, qint64 maximum, QObject* parent)
    : QValidator(parent), _minimum(minimum), _maximum(maximum)
{
}

QValidator::State DigitsValidator::validate(QString& input, int& /*pos*/) const
{
    // QChar::isDigit() would also let Arabic-Indic and other digits through.
    const bool digitsOnly = std::all_of(input.cbegin(), input.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digitsOnly) {
        return Invalid;
    }
    bool ok = false;
    const qint64 number = input.toLongLong(&ok);
    if (!ok || number < _minimum || number > _maximum) {
        // With a range of 10 to 99, "5" must stay typable on the way to "50". Empty text passes
        // the digit test, fails to convert and lands here too.
        return Intermediate;
    }
    return Acceptable;
}
