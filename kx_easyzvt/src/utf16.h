#pragma once
// UTF-8 texts of the application to and from the UTF-16 of the registry. Ill-formed input never fails: each
// bad sequence (or lone surrogate) becomes U+FFFD, as Windows' own conversions do.

#include <string>
#include <string_view>

namespace kx::easyzvt::detail {

std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

} // namespace kx::easyzvt::detail
