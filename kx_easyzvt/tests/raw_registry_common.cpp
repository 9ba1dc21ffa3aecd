/*
 * Builds registry values in raw byte form, so a test states what it plants or expects the same way
 * for either sandbox. Each builder pairs a type number with bytes laid out low byte first,
 * whatever the host's own order. Texts get their terminators here, so callers pass them without
 * any, and describe() turns a value into a short line for messages.
 */
#include "raw_registry.h"

#include <cstdio>

namespace kx::easyzvt::test {

RawValue rawText(std::u16string_view text, std::uint32_t type)
{
    RawValue value{type, {}};
    for (char16_t unit : text) {
        value.bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        value.bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    value.bytes.push_back(0);
    value.bytes.push_back(0);
    return value;
}

// Each text keeps its own terminator and one more ends the list: "a", "b" become 61 00 00 00 62 00
// 00 00 00 00.
RawValue rawMultiText(const std::vector<std::u16string>& texts)
{
    RawValue value{regMultiSz, {}};
    for (const std::u16string& text : texts) {
        const RawValue one = rawText(text);
        value.bytes.insert(value.bytes.end(), one.bytes.begin(), one.bytes.end());
    }
    value.bytes.push_back(0);
    value.bytes.push_back(0);
    return value;
}

RawValue rawDword(std::uint32_t number)
{
    RawValue value{regDword, {}};
    for (int i = 0; i < 4; ++i)
        value.bytes.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
    return value;
}

RawValue rawQword(std::uint64_t number)
{
    RawValue value{regQword, {}};
    for (int i = 0; i < 8; ++i)
        value.bytes.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
    return value;
}

RawValue rawBinary(std::vector<std::uint8_t> bytes)
{
    return RawValue{regBinary, std::move(bytes)};
}

std::string describe(const RawValue& value)
{
    std::string text = "type " + std::to_string(value.type) + ", " + std::to_string(value.bytes.size()) + " bytes:";
    // Only the first 16 bytes are printed; the size before them still tells the full length.
    for (std::size_t i = 0; i < value.bytes.size() && i < 16; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02x", value.bytes[i]);
        text += hex;
    }
    return text;
}

} // namespace kx::easyzvt::test
