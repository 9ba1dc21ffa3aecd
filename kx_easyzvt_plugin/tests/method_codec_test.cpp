/*
 * Checks the codec in both directions. The first case puts each kind of value into a call, a
 * success and an error and expects the same thing back. The second feeds hand-made and damaged
 * messages to the decoders: a bad call must give no call at all, a bad answer an error with the
 * code "malformed-response".
 */
#include "kx_plugin/method_codec.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace kx::plugin;

namespace {
std::string describe(const MethodValue& value)
{
    if (std::holds_alternative<std::monostate>(value))
        return "null";
    if (const bool* flag = std::get_if<bool>(&value))
        return *flag ? "true" : "false";
    if (const std::int64_t* number = std::get_if<std::int64_t>(&value))
        return std::to_string(*number);
    return '"' + std::get<std::string>(value) + '"';
}
} // namespace

TEST_CASE("method calls and answers survive encoding with every kind of value")
{
    // The last text is split after \x9F because the hex escape would otherwise swallow the "e",
    // and its length of 15 is given since the constructor without one would stop at the NUL
    // inside.
    const std::vector<MethodValue> values = {
        MethodValue{},
        MethodValue{true},
        MethodValue{false},
        MethodValue{std::int64_t{0}},
        MethodValue{std::int64_t{-1}},
        MethodValue{std::int64_t{INT64_MIN}},
        MethodValue{std::string()},
        MethodValue{std::string("Windows 10+")},
        MethodValue{std::string("Gr\xC3\xBC\xC3\x9F"
                                "e\0mit NUL",
                                15)},
    };
    for (const MethodValue& value : values) {
        CAPTURE(describe(value));
        const MethodCall call{"getPlatformVersion", value};
        CHECK(decodeMethodCall(encodeMethodCall(call)) == call);

        const MethodResponse success = MethodResponse::success(value);
        CHECK(decodeMethodResponse(encodeMethodResponse(success)) == success);

        const MethodResponse error = MethodResponse::error("code", "message", value);
        CHECK(decodeMethodResponse(encodeMethodResponse(error)) == error);
    }
    CHECK(encodeMethodResponse(MethodResponse::notImplemented()).empty());
    CHECK(decodeMethodResponse({}).kind == MethodResponse::Kind::notImplemented);
}

TEST_CASE("bytes that are no call or envelope are refused, never read past their end")
{
    // Fourteen bytes: the name takes 6 (tag, four of length, "m") and the argument 8, so dropping
    // 8 leaves a whole name without arguments and dropping 1 leaves two letters of three.
    const Bytes call = encodeMethodCall({"m", std::string("abc")});
    // Ten bytes: envelope, tag and eight of integer; dropping 3 leaves five of the eight.
    const Bytes answer = encodeMethodResponse(MethodResponse::success(std::int64_t{7}));

    struct Row
    {
        const char* what;
        Bytes bytes;
    };
    auto truncated = [](Bytes bytes, std::size_t drop) {
        bytes.resize(bytes.size() - drop);
        return bytes;
    };
    auto appended = [](Bytes bytes, std::uint8_t extra) {
        bytes.push_back(extra);
        return bytes;
    };
    // The row "name is no text" holds a whole integer and a null and uses up its bytes, so only
    // the type check on the name can refuse it.
    const Row calls[] = {
        {"empty", {}},
        {"name is no text", {3, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"text length beyond the end", {4, 0xFF, 0xFF, 0xFF, 0xFF, 'm', 0}},
        {"missing arguments", truncated(call, 8)},
        {"cut inside the arguments", truncated(call, 1)},
        {"trailing byte", appended(call, 0)},
        {"unknown tag", {4, 1, 0, 0, 0, 'm', 9}},
    };
    for (const Row& row : calls) {
        INFO(std::string(row.what));
        CHECK_FALSE(decodeMethodCall(row.bytes).has_value());
    }

    const Row answers[] = {
        {"unknown envelope", {2, 0}},
        {"success without value", {0}},
        {"integer cut short", truncated(answer, 3)},
        {"trailing byte", appended(answer, 0)},
        {"error without message", {1, 4, 1, 0, 0, 0, 'c'}},
    };
    for (const Row& row : answers) {
        INFO(std::string(row.what));
        const MethodResponse response = decodeMethodResponse(row.bytes);
        CHECK(response.kind == MethodResponse::Kind::error);
        CHECK(response.errorCode == "malformed-response");
    }
}
