/*
 * Converts text between UTF-8 and UTF-16 one code point at a time. Towards UTF-16, the decoder
 * moves the caller's position through the bytes and the loop writes one unit or a surrogate pair.
 * Towards UTF-8, the loop joins the pairs itself and hands each code point to the encoder. No
 * state outlives a call.
 */
#include "utf16.h"

#include <cstdint>

namespace kx::easyzvt::detail {

namespace {
constexpr char32_t replacement = 0xFFFD;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Decodes one code point at `pos` and advances past it; a bad sequence yields U+FFFD and skips only its
// well-formed prefix, so that the next byte gets its own chance.
char32_t decodeUtf8(std::string_view text, std::size_t& pos)
{
    // Needs pos < text.size(). Without the cast, a byte such as 0xE2 is negative where char is
    // signed and would pass as ASCII.
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80)
        return lead;

    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t minimum = 0;
    // 0xC0 and 0xC1 could only start overlong forms, and leads from 0xF5 would exceed U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 1;
        codePoint = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 2;
        codePoint = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 3;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    } else {
        return replacement;
    }
    for (std::size_t i = 0; i < length; ++i) {
        // The offending byte is not consumed: E2 82 41 gives U+FFFD, then 'A'.
        if (pos >= text.size() || !isContinuation(static_cast<unsigned char>(text[pos])))
            return replacement;
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[pos]) & 0x3F);
        ++pos;
    }
    // E0 80 80 decodes to 0, below the minimum 0x800, so this overlong form is refused; ED A0 80
    // gives the surrogate 0xD800.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return replacement;
    return codePoint;
}

// Checks nothing itself: the caller must pass no surrogate and nothing above U+10FFFF.
void appendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}
} // namespace

std::u16string toUtf16(std::string_view utf8)
{
    std::u16string out;
    // Enough for any input, as no byte yields more than one unit; four bytes make two.
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t codePoint = decodeUtf8(utf8, pos);
        if (codePoint < 0x10000) {
            out += static_cast<char16_t>(codePoint);
        } else {
            // U+1F600 leaves offset 0xF600, which splits into D83D and DE00.
            const char32_t offset = codePoint - 0x10000;
            out += static_cast<char16_t>(0xD800 + (offset >> 10));
            out += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
        }
    }
    return out;
}

std::string toUtf8(std::u16string_view utf16)
{
    std::string out;
    // Only a starting size: one unit can need three bytes.
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00));
            // The low surrogate is already used; read again, it would add a U+FFFD.
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, replacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

} // namespace kx::easyzvt::detail
