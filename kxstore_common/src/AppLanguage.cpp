/*
 * Looks up the codes and names of a language in one constant table whose row number is the enum
 * value. The accessors go through entryOf, which guards the index; withCodeAndCountry goes the
 * other way, walking values() and comparing both codes. The returned views point at string
 * literals, so they stay valid for the whole run.
 */
#include "kxstore_common/config/AppLanguage.h"

namespace {

struct Entry
{
    std::string_view valueName;
    std::string_view languageCode;
    std::string_view countryCode;
    std::string_view name;
};

// Indexed by AppLanguage::Value.
constexpr std::array<Entry, 8> entries{{
    {"Deutsch", "de", "DE", "Deutsch"},
    {"Schweizerdeutsch", "de", "CH", "Schweizerdeutsch"},
    {"English", "en", "GB", "English"},
    {"Nederlands", "nl", "NL", "Nederlands"},
    {"Czech", "cs", "CZ", "Czech"},
    {"Italiano", "it", "IT", "Italiano"},
    {"Espanol", "es", "ES", "Español"},
    {"Francais", "fr", "FR", "Français"},
}};

const Entry& entryOf(AppLanguage language)
{
    // A value cast from an out-of-range number reads as the fallback language rather than past the table.
    const std::size_t index = language.value();
    return index < entries.size() ? entries[index] : entries[AppLanguage::Deutsch];
}

} // namespace

const std::array<AppLanguage, 8>& AppLanguage::values()
{
    // Listed by hand in enum order; a new language needs an entry here, a table row and larger
    // array sizes.
    static constexpr std::array<AppLanguage, 8> all{Deutsch, Schweizerdeutsch, English, Nederlands,
                                                    Czech,   Italiano,         Espanol, Francais};
    return all;
}

AppLanguage AppLanguage::withCodeAndCountry(std::string_view code, std::string_view country)
{
    // Both codes must match: "de" with "CH" gives Schweizerdeutsch, while "de" with "AT" fits no
    // row and ends at Deutsch.
    for (AppLanguage language : values()) {
        if (language.languageCode() == code && language.countryCode() == country)
            return language;
    }
    return Deutsch;
}

std::string_view AppLanguage::languageCode() const
{
    return entryOf(*this).languageCode;
}

std::string_view AppLanguage::countryCode() const
{
    return entryOf(*this).countryCode;
}

std::string_view AppLanguage::name() const
{
    return entryOf(*this).name;
}

std::string AppLanguage::toString() const
{
    // Takes valueName, not the display name: Español is logged as "AppLanguage.Espanol".
    return "AppLanguage." + std::string(entryOf(*this).valueName);
}
