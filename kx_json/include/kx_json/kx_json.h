#pragma once
// Lenient readers for fields of decoded JSON objects: a missing, null or mistyped value never raises,
// it yields the reader's default. Records decide on their own whether what they read is usable.

#include "kx_json/kx_json_fwd.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kx::json {

// The text form of a value as the readers see it: a text unchanged, a number's decimal spelling
// (a floating-point value keeps its fraction, "5.0"), "true"/"false", "null"; lists and objects
// give their compact JSON text.
std::string textForm(const Json& value);

// Integer parse of a text form: white space around it, an optional sign, then decimal digits or
// "0x" followed by hexadecimal digits. Anything else, or a value outside 64 bits, gives nothing.
std::optional<std::int64_t> parseInteger(std::string_view text);

// Floating-point parse of a text form: integers, decimals, exponent forms, "Infinity" and "NaN".
std::optional<double> parseDouble(std::string_view text);

template <typename T> using Conversion = std::function<std::optional<T>(const Json&)>;

namespace detail {
template <typename T> std::optional<T> strictValue(const Json& value)
{
    if constexpr (std::is_same_v<T, std::string>) {
        if (value.is_string())
            return value.get<std::string>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (value.is_boolean())
            return value.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (value.is_number_integer())
            return value.get<T>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (value.is_number_float())
            return value.get<T>();
    } else if constexpr (std::is_same_v<T, Json>) {
        return value;
    }
    return std::nullopt;
}

const Json* find(const Json& object, std::string_view key);
} // namespace detail

// The core of all readers. With a conversion, the stored value (also null) is handed to it and an
// empty result means the default; without one, the value must already be of type T.
template <typename T>
T valueFromJson(const Json& object, std::string_view key, T defaultValue, const Conversion<T>& conversion = {})
{
    const Json* value = detail::find(object, key);
    if (!value)
        return defaultValue;
    try {
        if (conversion) {
            std::optional<T> converted = conversion(*value);
            return converted ? std::move(*converted) : defaultValue;
        }
        if (value->is_null())
            return defaultValue;
        std::optional<T> typed = detail::strictValue<T>(*value);
        return typed ? std::move(*typed) : defaultValue;
    } catch (...) {
        return defaultValue;
    }
}

std::string stringFromJson(const Json& object, std::string_view key, std::string orValue = {});
std::int64_t intFromJson(const Json& object, std::string_view key, std::int64_t orValue = 0);
std::optional<std::int64_t> intOrNullFromJson(const Json& object, std::string_view key);
double doubleFromJson(const Json& object, std::string_view key);
bool boolFromJson(const Json& object, std::string_view key, bool orValue = false);

// Every element must convert, or the whole result is the empty list: no partial lists.
template <typename T>
std::vector<T> listFromJson(const Json& object, std::string_view key, const Conversion<T>& element)
{
    return valueFromJson<std::vector<T>>(object, key, {},
                                         [&element](const Json& value) -> std::optional<std::vector<T>> {
                                             if (!value.is_array())
                                                 return std::nullopt;
                                             std::vector<T> result;
                                             result.reserve(value.size());
                                             for (const Json& item : value) {
                                                 std::optional<T> converted = element(item);
                                                 if (!converted)
                                                     return std::nullopt;
                                                 result.push_back(std::move(*converted));
                                             }
                                             return result;
                                         });
}

// Tells an absent list apart from an empty one: only a real list is read, anything else is nothing.
template <typename T>
std::optional<std::vector<T>> listOrNullFromJson(const Json& object, std::string_view key, const Conversion<T>& element)
{
    const Json* value = detail::find(object, key);
    if (!value || !value->is_array())
        return std::nullopt;
    const Json* list = value;
    std::vector<T> result;
    result.reserve(list->size());
    try {
        for (const Json& item : *list) {
            std::optional<T> converted = element(item);
            if (!converted)
                return std::vector<T>{};
            result.push_back(std::move(*converted));
        }
    } catch (...) {
        return std::vector<T>{};
    }
    return result;
}

// Parses text from outside. Documents nested deeper than maxDepth, ill-formed UTF-8 and syntax
// errors all give nothing: deep documents would make later dumps, copies and comparisons recurse
// without bound.
std::optional<Json> parseLimited(std::string_view text, int maxDepth = 64);

// The members of an object that a record does not read (another version's), in their order; null when
// there are none, which is the common case and costs no allocation.
std::shared_ptr<const Json> unknownMembers(const Json& object, std::initializer_list<std::string_view> known);
// Writes them after the members `json` has; a name the record wrote itself keeps the record's value.
void appendUnknownMembers(Json& json, const std::shared_ptr<const Json>& unknown);

} // namespace kx::json
