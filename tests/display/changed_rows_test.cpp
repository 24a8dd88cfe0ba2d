// What a presenter must show again: the span from the first to the last row
// any primitive or text drew on since it last took the changes, after
// clipping, and the whole picture after a palette change or when it holds
// nothing; and the bells rung since.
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
    RowSpan expected;
};

TEST(TakeChangesToPresent, SpanOfTheRowsDrawnOnAfterClipping) {
    const ChangeCase cases[] = {
        {"nothing drawn", [](Screen&, ConvertedFrame&) {}, {}},
        {"the first pixel",
         [](Screen& screen, ConvertedFrame&) { screen.setPixel(0, 0, 12); },
         {0, 1}},
        {"the last pixel",
         [](Screen& screen, ConvertedFrame&) { screen.setPixel(639, 479, 12); },
         {479, 1}},
        {"a pixel just off each edge",
         [](Screen& screen, ConvertedFrame&) {
             screen.setPixel(-1, 5, 12);
             screen.setPixel(640, 5, 12);
             screen.setPixel(5, -1, 12);
             screen.setPixel(5, 480, 12);
         },
         {}},
        // Rows 10 and 12 drawn: the span runs 10 to 12, three rows.
        {"two rows with one between",
         [](Screen& screen, ConvertedFrame&) {
             screen.setPixel(5, 10, 9);
             screen.setPixel(600, 12, 9);
         },
         {10, 3}},
        // Rows 100 to 115 inclusive: 16 rows from 100.
        {"a rectangle",
         [](Screen& screen, ConvertedFrame&) { screen.fillRect(8, 115, 15, 100, 14); },
         {100, 16}},
        // Clipped to rows 470 to 479: 10 rows.
        {"a rectangle over the bottom edge",
         [](Screen& screen, ConvertedFrame&) { screen.fillRect(-50, 470, 700, 900, 14); },
         {470, 10}},
        {"a rectangle wholly left of the picture",
         [](Screen& screen, ConvertedFrame&) { screen.fillRect(-50, 10, -1, 20, 14); },
         {}},
        // x-major from (-100, 0) to (739, 839): one row per column, slope 1, so
        // the visible columns 0 to 639 draw rows 100 to 739, clipped at 479.
        {"a diagonal line entering at the left",
         [](Screen& screen, ConvertedFrame&) { screen.drawLine(-100, 0, 739, 839, 3); },
         {100, 380}},
        // From (0, -5) to (0, 2): rows 0 to 2 of the picture.
        {"a vertical line from above the top",
         [](Screen& screen, ConvertedFrame&) { screen.drawLine(0, -5, 0, 2, 3); },
         {0, 3}},
        {"a line wholly above the picture",
         [](Screen& screen, ConvertedFrame&) { screen.drawLine(-10, -3, 700, -3, 3); },
         {}},
        // Centre row 475, radius 10: rows 465 to 485, clipped at 479: 15 rows.
        {"a circle over the bottom edge",
         [](Screen& screen, ConvertedFrame&) { screen.drawCircle(320, 475, 10.0f, 3); },
         {465, 15}},
        {"a circle wholly below the picture",
         [](Screen& screen, ConvertedFrame&) { screen.drawCircle(320, 491, 10.0f, 3); },
         {}},
        // Text row 30 is pixel rows 29 * 16 = 464 to 479.
        {"a letter on the last text row",
         [](Screen& screen, ConvertedFrame&) {
             screen.moveCursor(30, 80);
             screen.writeText("A");
         },
         {464, 16}},
        // Painting the text for a look at the picture is no change of its own.
        {"a letter looked at before the take",
         [](Screen& screen, ConvertedFrame&) {
             screen.moveCursor(2, 1);
             screen.writeText("A");
             static_cast<void>(screen.pixel(0, 16));
             screen.setPixel(0, 40, 3);
         },
         {16, 25}},
        // The scrolled band is text rows 1 to 29, pixel rows 0 to 463; the
        // new letter lands on row 29, inside it.
        {"a scroll",
         [](Screen& screen, ConvertedFrame&) {
             screen.moveCursor(29, 1);
             screen.writeLine("A");
         },
         {0, 464}},
        // The indices stay, but every pixel of colour 1 now looks different.
        {"a palette entry",
         [](Screen& screen, ConvertedFrame&) { screen.setPaletteEntry(1, 65536 * 63); },
         {0, screenHeightPx}},
        {"a cleared screen",
         [](Screen& screen, ConvertedFrame&) { screen.clear(); },
         {0, screenHeightPx}},
        {"a forgotten texture",
         [](Screen&, ConvertedFrame& converted) { converted.forget(); },
         {0, screenHeightPx}},
    };
    for (const ChangeCase& changeCase : cases) {
        SCOPED_TRACE(changeCase.name);
        Screen screen;
        screen.open();
        screen.setPixel(300, 200, 5);
        ConvertedFrame converted;
        EXPECT_EQ(takeChangesToPresent(converted, screen).rows, (RowSpan{0, screenHeightPx}));
        changeCase.change(screen, converted);
        EXPECT_EQ(takeChangesToPresent(converted, screen).rows, changeCase.expected);
        // Taken once, a change is not reported again.
        EXPECT_EQ(takeChangesToPresent(converted, screen).rows, RowSpan{});
    }
}

// Bells are handed over once, with the rows or without any.
TEST(TakeChangesToPresent, BellsRungSinceTheLastTake) {
    Screen screen;
    screen.open();
    ConvertedFrame converted;
    EXPECT_EQ(takeChangesToPresent(converted, screen).bells, 0);
    screen.ringBell();
    screen.ringBell();
    EXPECT_EQ(takeChangesToPresent(converted, screen), (ScreenChanges{{}, 2}));
    EXPECT_EQ(takeChangesToPresent(converted, screen), ScreenChanges{});
    screen.ringBell();
    screen.setPixel(1, 7, 4);
    EXPECT_EQ(takeChangesToPresent(converted, screen), (ScreenChanges{{7, 1}, 1}));
}

// Random primitives, round after round, against a naive pixel by pixel
// comparison with a copy kept here: every changed row lies in the span.
TEST(TakeChangesToPresent, NeverMissesAChangedRow) {
    Screen screen;
    screen.open();
    ConvertedFrame converted;
    takeChangesToPresent(converted, screen).rows;
    Screen::Pixels shown = screen.pixels();
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> column(-200, screenWidthPx + 200);
    std::uniform_int_distribution<int> row(-200, screenHeightPx + 200);
    std::uniform_int_distribution<int> colour(0, paletteSize - 1);
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<int> count(0, 6);
    for (int round = 0; round < 200; ++round) {
        for (int drawn = count(random); drawn > 0; --drawn) {
            const int x = column(random);
            const int y = row(random);
            switch (kind(random)) {
                case 0:
                    screen.setPixel(x, y, colour(random));
                    break;
                case 1:
                    screen.drawLine(x, y, column(random), row(random), colour(random));
                    break;
                case 2:
                    screen.drawCircle(x, y, static_cast<float>(count(random) * 20), colour(random));
                    break;
                default:
                    screen.fillRect(x, y, x + count(random), y + count(random), colour(random));
                    break;
            }
        }
        const RowSpan span = takeChangesToPresent(converted, screen).rows;
        for (int y = 0; y < screenHeightPx; ++y) {
            bool changed = false;
            for (int x = 0; x < screenWidthPx; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * screenWidthPx + x;
                changed = changed || shown[at] != screen.pixels()[at];
            }
            if (changed) {
                ASSERT_TRUE(y >= span.firstRow && y < span.firstRow + span.rowCount)
                    << "round " << round << ", row " << y;
            }
        }
        shown = screen.pixels();
    }
}

}  // namespace
}  // namespace lumepath
