// Text is UTF-8 everywhere in the program; on the screen each code point
// takes one cell.
#pragma once

#include <string>
#include <string_view>

namespace lumepath {

// What stands in for a byte that is not valid UTF-8, and for a code point
// without a glyph.
inline constexpr char32_t replacementCodePoint = 0xFFFD;

// Bytes that do not form a valid UTF-8 sequence become one U+FFFD each, so a
// name with stray bytes still shows one cell per byte.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(char32_t codePoint);
std::string encodeUtf8(std::u32string_view codePoints);
std::size_t codePointCount(std::string_view text);

// C0 and C1 control characters and DEL: they have no glyph, are never typed
// into a line and never come from a key as text.
constexpr bool isControlCodePoint(char32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
}

// Text as it may safely leave the program (a terminal, JSON, XML, a picture):
// each byte that is not valid UTF-8, each control character and the two code
// points XML does not allow (U+FFFE, U+FFFF) become one U+FFFD, as the screen
// shows them, so no escape sequence of a file's name reaches a terminal.
std::string printableUtf8(std::string_view text);

}  // namespace lumepath
