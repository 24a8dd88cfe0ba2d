// The rows a presenter must convert again: every row whose indices differ
// from the ones it converted, and the whole picture after a palette change
// or when it holds nothing.
#include "display/changed_rows.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace lumepath {
namespace {

struct ChangeCase {
    const char* name;
    std::function<void(Screen&, ConvertedFrame&)> change;
    std::vector<RowSpan> expected;
};

TEST(TakeChangedRows, RowsThatDifferFromTheConvertedFrame) {
    const ChangeCase cases[] = {
        {"nothing drawn", [](Screen&, ConvertedFrame&) {}, {}},
        {"a pixel redrawn in its own colour",
         [](Screen& screen, ConvertedFrame&) { screen.setPixel(3, 40, screen.pixel(3, 40)); },
         {}},
        {"the first pixel",
         [](Screen& screen, ConvertedFrame&) { screen.setPixel(0, 0, 12); },
         {{0, 1}}},
        {"the last pixel",
         [](Screen& screen, ConvertedFrame&) { screen.setPixel(639, 479, 12); },
         {{479, 1}}},
        {"two rows with one between",
         [](Screen& screen, ConvertedFrame&) {
             screen.setPixel(5, 10, 9);
             screen.setPixel(600, 12, 9);
         },
         {{10, 1}, {12, 1}}},
        {"neighbouring rows join",
         [](Screen& screen, ConvertedFrame&) {
             screen.setPixel(5, 10, 9);
             screen.setPixel(600, 11, 9);
         },
         {{10, 2}}},
        // Rows 100 to 115 inclusive: 16 rows from 100.
        {"a text row's worth",
         [](Screen& screen, ConvertedFrame&) { screen.fillRect(8, 100, 15, 115, 14); },
         {{100, 16}}},
        // The indices stay, but every pixel of colour 1 now looks different.
        {"a palette entry",
         [](Screen& screen, ConvertedFrame&) { screen.setPaletteEntry(1, 65536 * 63); },
         {{0, screenHeightPx}}},
        {"a forgotten texture",
         [](Screen&, ConvertedFrame& converted) { converted.forget(); },
         {{0, screenHeightPx}}},
    };
    for (const ChangeCase& changeCase : cases) {
        SCOPED_TRACE(changeCase.name);
        Screen screen;
        screen.open();
        ConvertedFrame converted;
        EXPECT_EQ(takeChangedRows(converted, screen), (std::vector<RowSpan>{{0, screenHeightPx}}));
        changeCase.change(screen, converted);
        EXPECT_EQ(takeChangedRows(converted, screen), changeCase.expected);
        // Taken once, a change is not reported again.
        EXPECT_EQ(takeChangedRows(converted, screen), std::vector<RowSpan>{});
    }
}

// Random pixels in random rows, round after round, against a naive pixel by
// pixel comparison with a copy kept here: no changed row is ever missed, and
// no unchanged row is reported.
TEST(TakeChangedRows, NeverMissesAChangedRow) {
    Screen screen;
    screen.open();
    ConvertedFrame converted;
    takeChangedRows(converted, screen);
    Screen::Pixels shown = screen.pixels();
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> column(0, screenWidthPx - 1);
    std::uniform_int_distribution<int> row(0, screenHeightPx - 1);
    std::uniform_int_distribution<int> colour(0, paletteSize - 1);
    std::uniform_int_distribution<int> count(0, 12);
    for (int round = 0; round < 200; ++round) {
        for (int drawn = count(random); drawn > 0; --drawn) {
            screen.setPixel(column(random), row(random), colour(random));
        }
        std::vector<bool> expected(screenHeightPx, false);
        for (int y = 0; y < screenHeightPx; ++y) {
            for (int x = 0; x < screenWidthPx; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * screenWidthPx + x;
                expected[y] = expected[y] || shown[at] != screen.pixels()[at];
            }
        }
        std::vector<bool> reported(screenHeightPx, false);
        for (const RowSpan& span : takeChangedRows(converted, screen)) {
            for (int y = span.firstRow; y < span.firstRow + span.rowCount; ++y) {
                reported.at(y) = true;
            }
        }
        ASSERT_EQ(reported, expected) << "round " << round;
        shown = screen.pixels();
    }
}

}  // namespace
}  // namespace lumepath
