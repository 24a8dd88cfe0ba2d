// Screen text from the grid.
#include "display/screen_text.h"

#include "core/utf8.h"

namespace lumepath {

std::string cellText(const Screen& screen, int row, int column) {
    return encodeUtf8(screen.text().cell(row, column).codePoint);
}

std::string rowText(const Screen& screen, int row, int firstColumn, int lastColumn) {
    return gridRowText(screen.text(), row, firstColumn, lastColumn);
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
