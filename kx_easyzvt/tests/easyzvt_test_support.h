#pragma once
// Helpers shared by the easyZVT model tests.

#include "kx_easyzvt/easyzvt_fields.h"

#include <doctest/doctest.h>

#include <string>

namespace kx::easyzvt::test {

// A registry-form value as text: texts unchanged, numbers in decimal, flags as true/false.
inline std::string textOf(const EasyZvtValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return std::to_string(*number);
    return std::get<bool>(value) ? "true" : "false";
}

// A value of the field's kind that differs from `current`; for coded fields always a member's code,
// since an unknown code would read back as the fallback member.
template <typename Record> EasyZvtValue otherValue(const EasyZvtField<Record>& field, const EasyZvtValue& current)
{
    for (const EasyZvtChoice& choice : field.choices()) {
        if (choice.value != current)
            return choice.value;
    }
    if (const auto* text = std::get_if<std::string>(&current))
        return *text + "x";
    if (const auto* number = std::get_if<std::int64_t>(&current))
        return *number + 1;
    return !std::get<bool>(current);
}

} // namespace kx::easyzvt::test

namespace doctest {
template <> struct StringMaker<kx::easyzvt::EasyZvtRegInput>
{
    static String convert(const kx::easyzvt::EasyZvtRegInput& input) { return input.toString().c_str(); }
};
template <> struct StringMaker<kx::easyzvt::EasyZvtRegOutput>
{
    static String convert(const kx::easyzvt::EasyZvtRegOutput& output) { return output.toString().c_str(); }
};
template <> struct StringMaker<kx::easyzvt::EasyZvtValue>
{
    static String convert(const kx::easyzvt::EasyZvtValue& value) { return kx::easyzvt::test::textOf(value).c_str(); }
};
} // namespace doctest
