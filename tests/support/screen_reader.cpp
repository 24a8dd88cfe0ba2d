// Screen read-back helpers for the tests.
#include "support/screen_reader.h"

namespace lumepath::testing {

// Rows and columns count from 1, pixels from 0, so cell (1, 1) starts at pixel (0, 0).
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
                // A second ink settles the answer, so the rest of the cell is not read.
                return -2;
            }
        }
    }
    return colour;
}

// All four edges are inclusive: left 3 to right 5 gives three characters per line.
std::string pixelMap(const Screen& screen, int left, int top, int right, int bottom) {
    static constexpr char digits[] = ".123456789ABCDEF";
    std::string map;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            // The mask keeps the lookup within the 16 digits.
            map += digits[screen.pixel(x, y) & 15];
        }
        map += '\n';
    }
    return map;
}

}  // namespace lumepath::testing
