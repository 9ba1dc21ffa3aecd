#pragma once

#include <QString>

#include <memory>
#include <optional>

// The forms of one counted text. The zero, two and few forms exist only where a language has them;
// `other` already carries the number.
struct PluralTexts
{
    std::optional<QString> zero;
    QString one;
    std::optional<QString> two;
    std::optional<QString> few;
    QString other;
};

// Chooses the form of a counted text with the CLDR plural rules of one locale.
class PluralRule
{
public:
    enum class Category
    {
        zero,
        one,
        two,
        few,
        many,
        other
    };

    // `localeName` is a canonical locale name such as "cs". Without rules for it every number is `other`.
    explicit PluralRule(const QString& localeName);
    ~PluralRule();
    PluralRule(const PluralRule&) = delete;
    PluralRule& operator=(const PluralRule&) = delete;

    Category categoryOf(qint64 n) const;

    // In this order: the zero form for 0, the one form for 1, the two form for 2, and then the category of
    // `n`: `few` picks the few form, every other category the `other` form. A form the language lacks is
    // skipped.
    QString select(qint64 n, const PluralTexts& texts) const;

private:
    struct Rules;
    std::unique_ptr<Rules> _rules;
};
