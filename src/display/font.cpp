// Look-up of the embedded Spleen glyphs by code point.
#include "display/font.h"

#include <algorithm>

#include "core/utf8.h"

namespace lumepath {
namespace generated {
extern const GlyphRows spleenGlyphs[];
extern const unsigned spleenGlyphCount;
extern const FontMapping spleenMappings[];
extern const unsigned spleenMappingCount;
}  // namespace generated

std::span<const GlyphRows> fontGlyphs() {
    return {generated::spleenGlyphs, generated::spleenGlyphCount};
}

std::span<const FontMapping> fontMappings() {
    return {generated::spleenMappings, generated::spleenMappingCount};
}

namespace {
const GlyphRows* findGlyph(char32_t codePoint) {
    const auto mappings = fontMappings();
    // The binary search relies on the mappings being sorted by code point. It stops at the first
    // entry not below codePoint, which may be a neighbour or the end, hence the equality test
    // afterwards.
    const auto it =
        std::lower_bound(mappings.begin(), mappings.end(), codePoint,
                         [](const FontMapping& m, char32_t c) { return m.codePoint < c; });
    if (it == mappings.end() || it->codePoint != codePoint) {
        return nullptr;
    }
    // The span is a temporary, but the pointer refers to the static glyph table and stays valid.
    return &fontGlyphs()[it->glyphIndex];
}
}  // namespace

const GlyphRows& glyphFor(char32_t codePoint) {
    // Resolved once, on the first call. The hollow box stands in if the font lacks U+FFFD, so this
    // pointer is never null; box is static because the pointer outlives the lambda.
    static const GlyphRows* const replacement = [] {
        const GlyphRows* glyph = findGlyph(replacementCodePoint);
        static const GlyphRows box = {0x00, 0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x42,
                                      0x42, 0x42, 0x42, 0x42, 0x7E, 0x00, 0x00, 0x00};
        return glyph ? glyph : &box;
    }();
    const bool control = isControlCodePoint(codePoint);
    // Tested before the look-up, so a control character gets the replacement even where the font
    // maps it.
    if (control) {
        return *replacement;
    }
    const GlyphRows* glyph = findGlyph(codePoint);
    return glyph ? *glyph : *replacement;
}

}  // namespace lumepath
