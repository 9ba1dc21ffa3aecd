#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// A language the user can choose for the window. Eight values share seven text catalogues: the two
// German ones differ only in the country code, which the stored setting, the flag and the customer
// display see.
class AppLanguage
{
public:
    // In the order of the language menu.
    enum Value : std::uint8_t
    {
        Deutsch,
        Schweizerdeutsch,
        English,
        Nederlands,
        Czech,
        Italiano,
        Espanol,
        Francais
    };

    constexpr AppLanguage(Value value = Deutsch) noexcept : _value(value) {}

    // All values in menu order.
    static const std::array<AppLanguage, 8>& values();

    // The first value with exactly this language and country code (case counts); Deutsch when none has them.
    static AppLanguage withCodeAndCountry(std::string_view code, std::string_view country);

    constexpr Value value() const noexcept { return _value; }
    std::string_view languageCode() const;
    std::string_view countryCode() const;
    // The display name, in the language itself ("Español").
    std::string_view name() const;
    // "AppLanguage." followed by the value's name, for log lines.
    std::string toString() const;
    std::size_t hash() const noexcept { return static_cast<std::size_t>(_value); }

    friend constexpr bool operator==(const AppLanguage&, const AppLanguage&) = default;

private:
    Value _value;
};

template <> struct std::hash<AppLanguage>
{
    std::size_t operator()(const AppLanguage& language) const noexcept { return language.hash(); }
};
