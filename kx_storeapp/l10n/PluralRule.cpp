/*
 * Maps a whole number to a CLDR plural category through ICU and picks the form of a counted text.
 * The rules are loaded once on construction; select settles 0, 1 and 2 by itself where a form
 * exists and asks categoryOf only for the rest.
 */
#include "l10n/PluralRule.h"

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include <utility>

struct PluralRule::Rules
{
    std::unique_ptr<icu::PluralRules> icuRules;
};

PluralRule::PluralRule(const QString& localeName) : _rules(std::make_unique<Rules>())
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::PluralRules> rules(
        icu::PluralRules::forLocale(icu::Locale(localeName.toUtf8().constData()), status));
    if (U_SUCCESS(status))
        _rules->icuRules = std::move(rules);
}

// Defined here because deleting Rules needs its complete type, which the header only declares.
PluralRule::~PluralRule() = default;

PluralRule::Category PluralRule::categoryOf(qint64 n) const
{
    if (!_rules->icuRules)
        return Category::other;
    // Counts stay far below 2^53, where a double still holds every integer exactly.
    const icu::UnicodeString keyword = _rules->icuRules->select(static_cast<double>(n));
    static const std::pair<const char16_t*, Category> keywords[] = {
        {u"zero", Category::zero}, {u"one", Category::one},   {u"two", Category::two},
        {u"few", Category::few},   {u"many", Category::many},
    };
    for (const auto& [name, category] : keywords) {
        if (keyword == icu::UnicodeString(name))
            return category;
    }
    return Category::other;
}

QString PluralRule::select(qint64 n, const PluralTexts& texts) const
{
    if (n == 0 && texts.zero)
        return *texts.zero;
    if (n == 1)
        return texts.one;
    if (n == 2 && texts.two)
        return *texts.two;
    // In Czech 3 is few and takes that form, while 5 falls through; 1000000 in French is many and
    // also ends at other.
    if (categoryOf(n) == Category::few && texts.few)
        return *texts.few;
    return texts.other;
}
