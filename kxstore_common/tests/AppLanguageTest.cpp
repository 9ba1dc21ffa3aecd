/*
 * Checks the language table in both directions: from a language to its codes and texts, and from a
 * code and country pair back to the language. The second case covers pairs and raw values outside
 * the table, which must end up as Deutsch.
 */
#include "kxstore_common/config/AppLanguage.h"

#include <doctest/doctest.h>

#include <iterator>
#include <string>
#include <unordered_set>

TEST_CASE("the eight languages in menu order, with their codes and names")
{
    struct Row
    {
        AppLanguage language;
        const char* code;
        const char* country;
        const char* name;
        const char* text;
    };
    const Row rows[] = {
        {AppLanguage::Deutsch, "de", "DE", "Deutsch", "AppLanguage.Deutsch"},
        {AppLanguage::Schweizerdeutsch, "de", "CH", "Schweizerdeutsch", "AppLanguage.Schweizerdeutsch"},
        {AppLanguage::English, "en", "GB", "English", "AppLanguage.English"},
        {AppLanguage::Nederlands, "nl", "NL", "Nederlands", "AppLanguage.Nederlands"},
        {AppLanguage::Czech, "cs", "CZ", "Czech", "AppLanguage.Czech"},
        {AppLanguage::Italiano, "it", "IT", "Italiano", "AppLanguage.Italiano"},
        {AppLanguage::Espanol, "es", "ES", "Español", "AppLanguage.Espanol"},
        {AppLanguage::Francais, "fr", "FR", "Français", "AppLanguage.Francais"},
    };
    // Stops the test on a size mismatch, because the loop uses one index for both lists.
    REQUIRE(AppLanguage::values().size() == std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        CAPTURE(row.text);
        CHECK(AppLanguage::values()[i] == row.language);
        CHECK(row.language.languageCode() == row.code);
        CHECK(row.language.countryCode() == row.country);
        CHECK(row.language.name() == row.name);
        CHECK(row.language.toString() == row.text);
        // The language code is not enough for the way back: "de" belongs to two rows, and only
        // "DE" or "CH" tells them apart.
        CHECK(AppLanguage::withCodeAndCountry(row.code, row.country) == row.language);
    }

    // The set drops equal values, so a size of 8 shows that no two languages compare equal.
    const std::unordered_set<AppLanguage> distinct(AppLanguage::values().begin(), AppLanguage::values().end());
    CHECK(distinct.size() == 8);
}

TEST_CASE("a pair that no language has falls back to Deutsch")
{
    struct Row
    {
        const char* code;
        const char* country;
    };
    // Matching is exact: case, a trailing space and swapped arguments all count. A known language
    // with a foreign country, such as "en" with "US", gives Deutsch and not English.
    const Row rows[] = {
        {"de", "ch"}, {"DE", "CH"}, {"en", "US"}, {"es", "ES "}, {"", ""}, {"de", ""}, {"CH", "de"}, {"fr", "BE"},
    };
    for (const Row& row : rows) {
        CAPTURE(row.code);
        CAPTURE(row.country);
        CHECK(AppLanguage::withCodeAndCountry(row.code, row.country) == AppLanguage::Deutsch);
    }
    // A value made from an out-of-range number reads as the fallback instead of past the table.
    const AppLanguage stray(static_cast<AppLanguage::Value>(200));
    CHECK(stray.languageCode() == "de");
    CHECK(stray.countryCode() == "DE");
    CHECK(stray.toString() == "AppLanguage.Deutsch");
}
