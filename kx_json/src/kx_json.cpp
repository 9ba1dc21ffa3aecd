#include "kx_json/kx_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace kx::json {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Where the first significant digit stands, as a power of ten plus one: "123" gives 3, "0.001" gives -2,
// "5e400" gives 401. Positive means too large for a double, otherwise too small.
long long decimalExponent(std::string_view text)
{
    const std::size_t e = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, e);
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = text.substr(e + 1);
        const bool minus = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
            digits.remove_prefix(1);
        // The cap keeps a long run of exponent digits from overflowing; one more step from
        // 1'000'000'000 still fits in a long long.
        for (char c : digits)
            exponent = std::min<long long>(exponent * 10 + (c - '0'), 1'000'000'000);
        exponent = minus ? -exponent : exponent;
    }
    const std::size_t dot = mantissa.find('.');
    const std::string_view integer = mantissa.substr(0, dot);
    const std::size_t firstNonZero = integer.find_first_not_of('0');
    // Leading zeros carry no magnitude: "00123" has size 5 and its first non-zero digit at 2,
    // giving 3.
    if (firstNonZero != std::string_view::npos)
        return exponent + static_cast<long long>(integer.size() - firstNonZero);
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : mantissa.substr(dot + 1);
    const std::size_t leadingZeros = fraction.find_first_not_of('0');
    return exponent - static_cast<long long>(leadingZeros == std::string_view::npos ? fraction.size() : leadingZeros);
}

std::string floatText(double value)
{
    // nlohmann spells floating-point numbers so that they read back as floating-point ("5.0").
    return Json(value).dump();
}

} // namespace

std::string textForm(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::string:
        // Returned without quotes; dump() would add them, and parseInteger would then reject "12".
        return value.get_ref<const std::string&>();
    case Json::value_t::number_float:
        return floatText(value.get<double>());
    default:
        // The replace handler swaps ill-formed UTF-8 for a substitute character; the default
        // handler would throw.
        return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

std::optional<std::int64_t> parseInteger(std::string_view text)
{
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // A bare "0x" stays decimal: from_chars then reads the "0", stops at the "x", and the end
    // check rejects it.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return std::nullopt;
    std::uint64_t magnitude = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, magnitude, base);
    // Anything left over fails the parse: "12.0" stops at the point, "1e3" at the "e".
    if (ec != std::errc{} || ptr != end)
        return std::nullopt;
    constexpr auto maxPositive = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        // The negative side reaches one further, to 9223372036854775808. That magnitude has no
        // positive std::int64_t to negate, so the minimum is returned directly.
        if (magnitude > maxPositive + 1)
            return std::nullopt;
        return magnitude == maxPositive + 1 ? std::numeric_limits<std::int64_t>::min()
                                            : -static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > maxPositive)
        return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

std::optional<double> parseDouble(std::string_view text)
{
    text = trimmed(text);
    bool negative = false;
    // from_chars takes no leading plus, so the sign is cut off here and applied to the result at
    // the end.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text == "Infinity")
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (text == "NaN")
        return std::numeric_limits<double>::quiet_NaN();
    // from_chars would also take "inf", "nan" and hexadecimal forms, which are not numbers here.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.'))
        return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (ptr != end || (ec != std::errc{} && ec != std::errc::result_out_of_range))
        return std::nullopt;
    // from_chars stores no value in this case, so the magnitude decides: "1e999" gives 1000 and
    // becomes infinity, "1e-999" gives -998 and becomes zero.
    if (ec == std::errc::result_out_of_range)
        value = decimalExponent(text) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

namespace detail {
// The pointer leads into the object and holds only while that is alive and unchanged. A stored
// null gives a pointer to it, so callers can tell it from a missing key, which gives nullptr.
const Json* find(const Json& object, std::string_view key)
{
    if (!object.is_object())
        return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}
} // namespace detail

std::string stringFromJson(const Json& object, std::string_view key, std::string orValue)
{
    // Without a conversion the stored type must match, so the number 5 gives the default and not
    // "5".
    return valueFromJson<std::string>(object, key, std::move(orValue));
}

std::int64_t intFromJson(const Json& object, std::string_view key, std::int64_t orValue)
{
    return valueFromJson<std::int64_t>(object, key, orValue,
                                       [](const Json& value) { return parseInteger(textForm(value)); });
}

std::optional<std::int64_t> intOrNullFromJson(const Json& object, std::string_view key)
{
    // The outer optional tells valueFromJson whether the conversion worked, the inner one is the
    // value itself; a failure ends as std::nullopt through the default.
    return valueFromJson<std::optional<std::int64_t>>(
        object, key, std::nullopt, [](const Json& value) -> std::optional<std::optional<std::int64_t>> {
            std::optional<std::int64_t> parsed = parseInteger(textForm(value));
            if (!parsed)
                return std::nullopt;
            return parsed;
        });
}

double doubleFromJson(const Json& object, std::string_view key)
{
    return valueFromJson<double>(object, key, 0.0, [](const Json& value) { return parseDouble(textForm(value)); });
}

bool boolFromJson(const Json& object, std::string_view key, bool orValue)
{
    return valueFromJson<bool>(object, key, orValue, [](const Json& value) -> std::optional<bool> {
        // Unsigned values count as integers too: 18446744073709551615 wraps to -1 in std::int64_t,
        // which is still not zero, so the answer stays true.
        if (value.is_number_integer())
            return value.get<std::int64_t>() != 0;
        if (value.is_boolean())
            return value.get<bool>();
        return std::nullopt;
    });
}

namespace {
// The deepest nesting of arrays and objects in the text, counted up to maxDepth + 1. Exact for valid
// JSON and for every valid beginning of a text, which is all a parser can build before it stops; a
// parse with a callback that watches the depth costs a quarter more than this scan and a plain parse.
bool nestedAtMost(std::string_view text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i; // an escaped character never ends the string
            else if (c == '"')
                inString = false;
            continue;
        }
        // The limit itself is allowed: with 64, the 65th bracket open at once ends the scan.
        if (c == '"')
            inString = true;
        else if ((c == '[' || c == '{') && ++depth > maxDepth)
            return false;
        else if (c == ']' || c == '}')
            --depth;
    }
    return true;
}
} // namespace

std::optional<Json> parseLimited(std::string_view text, int maxDepth)
{
    if (!nestedAtMost(text, maxDepth))
        return std::nullopt;
    try {
        // With exceptions off, a syntax error comes back as a discarded value, which must not
        // reach the caller as a document.
        Json result = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
        if (result.is_discarded())
            return std::nullopt;
        return result;
    } catch (...) {
        return std::nullopt;
    }
}

std::shared_ptr<const Json> unknownMembers(const Json& object, std::initializer_list<std::string_view> known)
{
    if (!object.is_object())
        return nullptr;
    std::shared_ptr<Json> unknown;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(known.begin(), known.end(), key) != known.end())
            continue;
        if (!unknown)
            unknown = std::make_shared<Json>(Json::object());
        (*unknown)[key] = it.value();
    }
    return unknown;
}

void appendUnknownMembers(Json& json, const std::shared_ptr<const Json>& unknown)
{
    if (!unknown || !json.is_object())
        return;
    for (auto it = unknown->begin(); it != unknown->end(); ++it)
        if (!json.contains(it.key()))
            json[it.key()] = it.value();
}

} // namespace kx::json
