// Screen read-back helpers for the tests.
#include "support/screen_reader.h"

#include "core/utf8.h"

namespace lumepath::testing {

int cellColour(const Screen& screen, int row, int column) {
    int colour = -1;
    for (int y = 0; y < cellHeightPx; ++y) {
        for (int x = 0; x < cellWidthPx; ++x) {
            const int p =
                screen.pixel((column - 1) * cellWidthPx + x, (row - 1) * cellHeightPx + y);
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

}  // namespace lumepath::testing
