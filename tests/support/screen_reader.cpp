// Screen read-back helpers for the tests.
#include "support/screen_reader.h"

#include <map>

#include "display/font.h"
#include "display/utf8.h"
#include "tools/screen_png.h"

namespace lumepath::testing {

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

std::string cellText(const Screen& screen, int row, int column) {
    const GlyphRows ink = cellInk(screen, row, column);
    if (ink == GlyphRows{}) {
        return " ";
    }
    const auto& index = glyphIndex();
    const auto it = index.find(ink);
    return it == index.end() ? std::string("\u2592") : encodeUtf8(it->second);
}

std::string rowText(const Screen& screen, int row, int firstColumn, int lastColumn) {
    std::string text;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        text += cellText(screen, row, column);
    }
    return text;
}

std::string trimmedRow(const Screen& screen, int row) {
    std::string text = rowText(screen, row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string screenText(const Screen& screen) {
    std::string text;
    for (int row = 1; row <= textRows; ++row) {
        text += trimmedRow(screen, row);
        text += '\n';
    }
    return text;
}

int cellColour(const Screen& screen, int row, int column) {
    int colour = -1;
    for (int y = 0; y < cellHeightPx; ++y) {
        for (int x = 0; x < cellWidthPx; ++x) {
            const int p = screen.pixel((column - 1) * cellWidthPx + x, (row - 1) * cellHeightPx + y);
            if (p == 0) {
                continue;
            }
            if (colour == -1) {
                colour = p;
            } else if (colour != p) {
                return -2;
            }
        }
    }
    return colour;
}

std::string pixelMap(const Screen& screen, int left, int top, int right, int bottom) {
    static constexpr char digits[] = ".123456789ABCDEF";
    std::string map;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            map += digits[screen.pixel(x, y) & 15];
        }
        map += '\n';
    }
    return map;
}

void typeText(Screen& screen, std::string_view typed) {
    for (const char32_t c : decodeUtf8(typed)) {
        screen.queueKey(encodeUtf8(c));
    }
}

void queueKeys(Screen& screen, std::initializer_list<std::string_view> keyTexts) {
    for (const std::string_view key : keyTexts) {
        screen.queueKey(std::string(key));
    }
}

void writeScreenPng(const Screen& screen, const std::string& path) { writePicturePng(screen, path); }

}  // namespace lumepath::testing
