#pragma once
// The method codec of the plug-in channels: a method call is its name and one argument value; an answer is a
// success envelope with a value, an error envelope with code, message and details, or no bytes at all for a
// method that is not implemented. Values are null, truth values, 64-bit integers and UTF-8 texts.
//
// Wire form, little-endian: a value is one tag byte (0 null, 1 true, 2 false, 3 integer + 8 bytes, 4 text +
// 4-byte length + bytes); a call is a text value (the name) followed by the argument value; an envelope is a
// byte 0 followed by the value, or a byte 1 followed by two text values and the details value. Decoding
// rejects anything else, trailing bytes included.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace kx::plugin {

using MethodValue = std::variant<std::monostate, bool, std::int64_t, std::string>;
using Bytes = std::vector<std::uint8_t>;

struct MethodCall
{
    std::string method;
    MethodValue arguments;

    bool operator==(const MethodCall&) const = default;
};

struct MethodResponse
{
    enum class Kind
    {
        success,
        error,
        notImplemented,
    };

    Kind kind = Kind::notImplemented;
    MethodValue value; // success
    std::string errorCode;
    std::string errorMessage;
    MethodValue errorDetails;

    static MethodResponse success(MethodValue value);
    static MethodResponse error(std::string code, std::string message, MethodValue details = {});
    static MethodResponse notImplemented();

    bool operator==(const MethodResponse&) const = default;
};

Bytes encodeMethodCall(const MethodCall& call);
std::optional<MethodCall> decodeMethodCall(std::span<const std::uint8_t> bytes);

// The bytes of an answer; those of notImplemented are empty.
Bytes encodeMethodResponse(const MethodResponse& response);
// Empty bytes are notImplemented; bytes that are no envelope become the error "malformed-response".
MethodResponse decodeMethodResponse(std::span<const std::uint8_t> bytes);

} // namespace kx::plugin
