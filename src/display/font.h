// The 8 x 16 glyphs of the Spleen console font, compiled in at build time.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/utf8.h"

namespace lumepath {

// One row per byte, most significant bit the leftmost pixel.
using GlyphRows = std::array<std::uint8_t, 16>;

// The glyph of a code point, or the replacement glyph (U+FFFD) when the font
// has none. Control characters also get the replacement glyph, so that a
// stray byte in a file name is visible instead of silently vanishing.
const GlyphRows& glyphFor(char32_t codePoint);

// Whether the font shows codePoint as itself rather than as the replacement.
bool fontShows(char32_t codePoint);

struct FontMapping {
    char32_t codePoint;
    std::uint16_t glyphIndex;
};

// The raw tables, for tests that read text back from the pixels.
std::span<const GlyphRows> fontGlyphs();
std::span<const FontMapping> fontMappings();  // sorted by code point

}  // namespace lumepath
