// Text on the screen is UTF-8; each code point takes one cell.
#pragma once

#include <string>
#include <string_view>

namespace lumepath {

// Bytes that do not form a valid UTF-8 sequence become one U+FFFD each, so a
// name with stray bytes still shows one cell per byte.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(char32_t codePoint);
std::size_t codePointCount(std::string_view text);

}  // namespace lumepath
