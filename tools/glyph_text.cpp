// Screen read-back by glyph, for the tests.
#include "tools/glyph_text.h"

#include <map>

#include "core/utf8.h"
#include "display/font.h"

namespace lumepath {

namespace {

const std::map<GlyphRows, char32_t>& glyphIndex() {
    // Several code points may share a glyph (A and Greek Alpha): keep the lowest.
    static const std::map<GlyphRows, char32_t> index = [] {
        std::map<GlyphRows, char32_t> m;
        const auto glyphs = fontGlyphs();
        for (const FontMapping& mapping : fontMappings()) {
            if (mapping.codePoint < 0x20) {
                continue;
            }
            m.emplace(glyphs[mapping.glyphIndex], mapping.codePoint);
        }
        // The font draws U+FFFD like another symbol; the screen shows it for
        // every byte it cannot show, so that is what a reader should see.
        m[glyphFor(replacementCodePoint)] = replacementCodePoint;
        return m;
    }();
    return index;
}

GlyphRows cellInk(const Screen& screen, int row, int column) {
    GlyphRows rows{};
    for (int y = 0; y < cellHeightPx; ++y) {
        unsigned bits = 0;
        for (int x = 0; x < cellWidthPx; ++x) {
            if (screen.pixel((column - 1) * cellWidthPx + x, (row - 1) * cellHeightPx + y) != 0) {
                bits |= 0x80u >> x;
            }
        }
        rows[static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(bits);
    }
    return rows;
}

}  // namespace

std::string glyphCellText(const Screen& screen, int row, int column) {
    const GlyphRows ink = cellInk(screen, row, column);
    if (ink == GlyphRows{}) {
        return " ";
    }
    const auto& index = glyphIndex();
    const auto it = index.find(ink);
    return it == index.end() ? std::string("\u2592") : encodeUtf8(it->second);
}

std::string glyphScreenText(const Screen& screen) {
    std::string text;
    for (int row = 1; row <= textRows; ++row) {
        std::string line;
        for (int column = 1; column <= textColumns; ++column) {
            line += glyphCellText(screen, row, column);
        }
        line.erase(line.find_last_not_of(' ') + 1);
        text += line;
        text += '\n';
    }
    return text;
}

}  // namespace lumepath
