// Screen text from the grid.
#include "display/screen_text.h"

#include "core/utf8.h"
#include "display/font.h"

namespace lumepath {

// A code point the font has no glyph for is shown, and so read back, as the
// replacement character.
std::string cellText(const Screen& screen, int row, int column) {
    const char32_t codePoint = screen.text().cell(row, column).codePoint;
    return encodeUtf8(fontShows(codePoint) ? codePoint : replacementCodePoint);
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

}  // namespace lumepath
