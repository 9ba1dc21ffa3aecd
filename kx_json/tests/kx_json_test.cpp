#include "kx_json/kx_json.h"

#include <doctest/doctest.h>

#include <cmath>
#include <string>

using kx::json::Json;

namespace {
// One object holding every value under test, each under the key that names it.
const Json& sample()
{
    // Parsed on the first call and only read afterwards, so the cases cannot influence one another
    // through it.
    static const Json values = Json::parse(R"({
        "int": 12, "text12": "12", "spaced": " 12 ", "float12": 12.0, "abc": "abc", "true": true, "false": false,
        "null": null, "zero": 0, "one": 1, "two": 2, "textTrue": "true", "text1.5": "1.5", "x": "x",
        "hex": "0x1F", "negHex": "-0x10", "neg": "-42", "plus": "+8", "big": 18446744073709551615,
        "max": "9223372036854775807", "over": "9223372036854775808", "min": "-9223372036854775808",
        "exp": "1e3", "float": 12.5, "list": [1, 2], "obj": {"a": 1}, "empty": "", "five": 5,
        "bareHex": "0x", "tabbed": "\t-3\n"
    })");
    return values;
}
} // namespace

TEST_CASE("intFromJson reads the text form of any value as an integer")
{
    struct Row
    {
        const char* key;
        std::int64_t expected;
    };
    const Row rows[] = {
        {"int", 12}, {"text12", 12},     {"spaced", 12}, {"float12", 7},     {"abc", 7},     {"true", 7},
        {"null", 7}, {"missing", 7},     {"hex", 31},    {"negHex", -16},    {"neg", -42},   {"plus", 8},
        {"big", 7},  {"max", INT64_MAX}, {"over", 7},    {"min", INT64_MIN}, {"exp", 7},     {"float", 7},
        {"list", 7}, {"obj", 7},         {"empty", 7},   {"bareHex", 7},     {"tabbed", -3},
    };
    for (const Row& row : rows) {
        CAPTURE(row.key);
        CHECK(kx::json::intFromJson(sample(), row.key, 7) == row.expected);
    }
    CHECK(kx::json::intFromJson(sample(), "abc") == 0);
}

TEST_CASE("intOrNullFromJson tells an unusable value from a number")
{
    CHECK(kx::json::intOrNullFromJson(sample(), "text12") == 12);
    CHECK(kx::json::intOrNullFromJson(sample(), "zero") == 0);
    CHECK_FALSE(kx::json::intOrNullFromJson(sample(), "missing").has_value());
    CHECK_FALSE(kx::json::intOrNullFromJson(sample(), "null").has_value());
    CHECK_FALSE(kx::json::intOrNullFromJson(sample(), "float").has_value());
}

TEST_CASE("stringFromJson accepts only texts")
{
    CHECK(kx::json::stringFromJson(sample(), "abc") == "abc");
    CHECK(kx::json::stringFromJson(sample(), "five").empty());
    CHECK(kx::json::stringFromJson(sample(), "five", "or") == "or");
    CHECK(kx::json::stringFromJson(sample(), "null", "or") == "or");
    // An empty text is still a text, so the default stays out.
    CHECK(kx::json::stringFromJson(sample(), "empty", "or").empty());
}

TEST_CASE("boolFromJson takes truth values and integers only")
{
    struct Row
    {
        const char* key;
        bool expected;
    };
    const Row rows[] = {{"zero", false},     {"one", true},   {"two", true},      {"true", true},     {"false", false},
                        {"textTrue", false}, {"null", false}, {"missing", false}, {"float12", false}, {"big", true}};
    for (const Row& row : rows) {
        CAPTURE(row.key);
        CHECK(kx::json::boolFromJson(sample(), row.key) == row.expected);
    }
    CHECK(kx::json::boolFromJson(sample(), "textTrue", true));
    CHECK_FALSE(kx::json::boolFromJson(sample(), "zero", true));
}

TEST_CASE("doubleFromJson parses the text form as a floating-point number")
{
    CHECK(kx::json::doubleFromJson(sample(), "text1.5") == 1.5);
    CHECK(kx::json::doubleFromJson(sample(), "two") == 2.0);
    CHECK(kx::json::doubleFromJson(sample(), "x") == 0.0);
    // intFromJson refuses this same text, as an exponent is no integer form.
    CHECK(kx::json::doubleFromJson(sample(), "exp") == 1000.0);
    CHECK(kx::json::doubleFromJson(sample(), "float") == 12.5);
    CHECK(kx::json::doubleFromJson(sample(), "null") == 0.0);
    // Only the leading "0" of "0x1F" parses as a decimal number; the rest makes the text unusable.
    CHECK(kx::json::doubleFromJson(sample(), "hex") == 0.0);
    CHECK(kx::json::doubleFromJson(sample(), "missing") == 0.0);
    CHECK(kx::json::parseDouble("inf") == std::nullopt);
    CHECK(std::isinf(*kx::json::parseDouble("-Infinity")));
    CHECK(*kx::json::parseDouble("1e999") > 1e308);
    CHECK(*kx::json::parseDouble("1e-999") == 0.0);
    // 400 zeros after the point put the first significant digit at -400, so the result underflows
    // to zero.
    CHECK(*kx::json::parseDouble("0." + std::string(400, '0') + "1") == 0.0);
    CHECK(std::isinf(*kx::json::parseDouble("1" + std::string(400, '0'))));
    // The result is -0.0, which compares equal to 0.0.
    CHECK(*kx::json::parseDouble("-0.5e-999") == 0.0);
}

TEST_CASE("listFromJson gives whole lists or none")
{
    // In "mixed" good elements surround the bad one, so keeping a partial list would show up as a
    // non-empty result.
    const Json object = Json::parse(R"({"ints": [1, 2, 3], "mixed": [1, "a", 3], "empty": [], "notList": 5})");
    const kx::json::Conversion<std::int64_t> asInt = [](const Json& v) -> std::optional<std::int64_t> {
        if (v.is_number_integer())
            return v.get<std::int64_t>();
        return std::nullopt;
    };
    CHECK(kx::json::listFromJson(object, "ints", asInt) == std::vector<std::int64_t>{1, 2, 3});
    CHECK(kx::json::listFromJson(object, "mixed", asInt).empty());
    CHECK(kx::json::listFromJson(object, "notList", asInt).empty());
    CHECK(kx::json::listFromJson(object, "missing", asInt).empty());

    CHECK_FALSE(kx::json::listOrNullFromJson(object, "missing", asInt).has_value());
    CHECK_FALSE(kx::json::listOrNullFromJson(object, "notList", asInt).has_value());
    REQUIRE(kx::json::listOrNullFromJson(object, "empty", asInt).has_value());
    CHECK(kx::json::listOrNullFromJson(object, "empty", asInt)->empty());
    // The key does hold a list, so a bad element gives an empty list and not nothing.
    CHECK(kx::json::listOrNullFromJson(object, "mixed", asInt)->empty());
    CHECK(kx::json::listOrNullFromJson(object, "ints", asInt)->size() == 3);
}

TEST_CASE("valueFromJson hands null to a conversion and catches what it throws")
{
    const Json object = Json::parse(R"({"n": null, "s": "v"})");
    const kx::json::Conversion<std::string> nullAware = [](const Json& v) -> std::optional<std::string> {
        return v.is_null() ? std::optional<std::string>("was null") : std::nullopt;
    };
    CHECK(kx::json::valueFromJson<std::string>(object, "n", "d", nullAware) == "was null");
    CHECK(kx::json::valueFromJson<std::string>(object, "s", "d", nullAware) == "d");
    const kx::json::Conversion<std::string> throwing = [](const Json& v) -> std::optional<std::string> {
        return v.get<int>() ? "never" : "never"; // a text is no int: nlohmann throws
    };
    CHECK(kx::json::valueFromJson<std::string>(object, "s", "d", throwing) == "d");
    // An array has no keys, so the lookup finds nothing and the default is returned.
    CHECK(kx::json::valueFromJson<std::string>(Json::array(), "s", "d") == "d");
}

TEST_CASE("parseLimited refuses deep nesting and broken text")
{
    CHECK(kx::json::parseLimited(R"({"a": [1, {"b": 2}]})").has_value());
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    CHECK_FALSE(kx::json::parseLimited(deep).has_value());
    // 64 levels are the last accepted by the default limit, 65 the first refused.
    const std::string ok64 = std::string(64, '[') + std::string(64, ']');
    const std::string deep65 = std::string(65, '[') + std::string(65, ']');
    CHECK(kx::json::parseLimited(ok64).has_value());
    CHECK_FALSE(kx::json::parseLimited(deep65).has_value());
    // Brackets and quotes inside strings are text, not nesting.
    const std::string text = R"("]]]}}\"[[[[")";
    std::string deep65WithText;
    // Each level opens one real bracket, followed by a string with five closers and four openers.
    // Counted as nesting, they would cancel the level, 1 - 5 + 4 = 0, and the 65 levels would go
    // unnoticed.
    for (int i = 0; i < 65; ++i)
        deep65WithText += "[" + text + ",";
    deep65WithText += "1" + std::string(65, ']');
    CHECK_FALSE(kx::json::parseLimited(deep65WithText).has_value());
    const std::string brackets(1000, '[');
    // The second string begins with an escaped quote; taking it for the end would count the 1000
    // brackets after it.
    CHECK(kx::json::parseLimited("{\"a\": \"" + brackets + "\", \"b\": \"\\\"" + brackets + "\"}").has_value());
    // The outer bracket counts too: 1 + 64 is refused, 1 + 63 in the next check passes.
    CHECK_FALSE(kx::json::parseLimited("[" + text + ", " + ok64 + "]").has_value());
    CHECK(kx::json::parseLimited("[" + text + ", " + std::string(63, '[') + std::string(63, ']') + "]").has_value());
    CHECK_FALSE(kx::json::parseLimited("{\"a\": \"\xff\"}").has_value());
    CHECK_FALSE(kx::json::parseLimited("{\"a\": 1").has_value());
    CHECK_FALSE(kx::json::parseLimited("").has_value());
    // 5 and 5.0 must stay an integer and a float, because the readers treat the two differently.
    const Json numbers = *kx::json::parseLimited(R"({"i": 5, "f": 5.0})");
    CHECK(numbers["i"].is_number_integer());
    CHECK(numbers["f"].is_number_float());
    CHECK(numbers.dump() == R"({"i":5,"f":5.0})");
}

TEST_CASE("compact dumps keep UTF-8 and member order")
{
    // Inserted against the alphabet: a sorting JSON type would write "a" first.
    Json object;
    object["z"] = "Grüße €";
    object["a"] = 1;
    CHECK(object.dump() == "{\"z\":\"Grüße €\",\"a\":1}");
}
