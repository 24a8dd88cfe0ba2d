// The display model: text placement and scrolling, drawing and clipping,
// argument failures, and the text grid held against the pixels.
#include "display/screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/program_failure.h"
#include "display/font.h"
#include "support/screen_reader.h"
#include "tools/glyph_text.h"

namespace lumepath {
namespace {

using testing::cellColour;
using testing::cellText;
using testing::pixelMap;
using testing::rowText;
using testing::screenText;
using testing::trimmedRow;

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override { screen.open(); }
    Screen screen;
};

int litPixels(const Screen& screen) {
    int count = 0;
    for (const auto p : screen.pixels()) {
        count += p != 0;
    }
    return count;
}

TEST_F(ScreenTest, OpenGivesBlackPictureDefaultPaletteWhiteTextAtHome) {
    EXPECT_EQ(litPixels(screen), 0);
    EXPECT_EQ(screen.textColour(), 15);
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(screen.paletteEntry(6), (PaletteLevels{42, 21, 0}));
    EXPECT_EQ(screen.paletteEntry(8), (PaletteLevels{21, 21, 21}));
    EXPECT_EQ(screen.paletteEntry(15), (PaletteLevels{63, 63, 63}));
}

// level * 255 / 63 to the nearest integer: 4.05 -> 4, 125.48 -> 125,
// 129.52 -> 130, 250.95 -> 251.
TEST(PaletteLevels, SixBitLevelsMapToEightBitByRounding) {
    const std::pair<int, int> levels[] = {{0, 0},    {1, 4},    {21, 85},  {31, 125}, {32, 130},
                                          {35, 142}, {42, 170}, {62, 251}, {63, 255}};
    for (const auto& [level, expected] : levels) {
        SCOPED_TRACE(level);
        EXPECT_EQ(levelTo8Bit(level), expected);
    }
    // Every level shows as a value of its own, rising with the level.
    for (int level = 1; level <= 63; ++level) {
        EXPECT_GT(levelTo8Bit(level), levelTo8Bit(level - 1)) << level;
    }
}

TEST_F(ScreenTest, PaletteEntryTakesBlueGreenRedPackedAndRecoloursWithoutTouchingPixels) {
    screen.writeText("A");
    const auto before = screen.pixels();
    screen.setPaletteEntry(8, 65536 * 35 + 256 * 20 + 10);
    EXPECT_EQ(screen.paletteEntry(8), (PaletteLevels{10, 20, 35}));
    EXPECT_EQ(screen.pixels(), before);
    screen.clear();
    EXPECT_EQ(screen.paletteEntry(8), (PaletteLevels{10, 20, 35}));
}

TEST_F(ScreenTest, TextIsWrittenInCellsInTheTextColourAndReadsBack) {
    screen.moveCursor(3, 5);
    screen.setTextColour(12);
    screen.writeText("Obj. f.l. <-- 4/6");
    EXPECT_EQ(rowText(screen, 3, 5, 21), "Obj. f.l. <-- 4/6");
    EXPECT_EQ(cellColour(screen, 3, 5), 12);
    EXPECT_EQ(cellColour(screen, 3, 9), -1);  // the blank
    EXPECT_EQ(screen.cursorRow(), 3);
    EXPECT_EQ(screen.cursorColumn(), 22);
}

TEST_F(ScreenTest, CharacterBlotsOutItsWholeCell) {
    screen.fillRect(0, 8, 639, 8, 3);
    screen.moveCursor(1, 2);
    screen.writeText(" ");
    EXPECT_EQ(pixelMap(screen, 6, 8, 17, 8), "33........33\n");
}

TEST_F(ScreenTest, TextThatDoesNotFitStartsOnTheNextRowAndShortTextReachesColumn81) {
    screen.moveCursor(4, 78);
    screen.writeText("ABCDE");
    EXPECT_EQ(trimmedRow(screen, 4), "");
    EXPECT_EQ(rowText(screen, 5, 1, 5), "ABCDE");

    screen.moveCursor(6, 78);
    screen.writeText("XYZ");
    EXPECT_EQ(rowText(screen, 6, 78, 80), "XYZ");
    EXPECT_EQ(screen.cursorRow(), 6);
    EXPECT_EQ(screen.cursorColumn(), 81);
    // A line that ends in column 80 moves down only once.
    screen.writeLine("");
    EXPECT_EQ(screen.cursorRow(), 7);
    EXPECT_EQ(screen.cursorColumn(), 1);
    // The pending wrap is taken when another character comes.
    screen.moveCursor(8, 80);
    screen.writeText("P");
    screen.writeText("Q");
    EXPECT_EQ(cellText(screen, 8, 80), "P");
    EXPECT_EQ(cellText(screen, 9, 1), "Q");
}

TEST_F(ScreenTest, TextLongerThanARowStartsAtColumnOneAndRunsOn) {
    screen.moveCursor(2, 10);
    const std::string longText(85, 'k');
    screen.writeText(longText);
    EXPECT_EQ(trimmedRow(screen, 2), "");
    EXPECT_EQ(rowText(screen, 3), std::string(80, 'k'));
    EXPECT_EQ(rowText(screen, 4, 1, 6), "kkkkk ");
}

TEST_F(ScreenTest, NewLineOnRow29ScrollsRowsOneTo29AndLeavesRow30) {
    for (int row = 1; row <= 30; ++row) {
        screen.moveCursor(row, 1);
        screen.writeText("row" + std::to_string(row));
    }
    screen.moveCursor(29, 10);
    screen.writeLine("!");
    EXPECT_EQ(trimmedRow(screen, 1), "row2");
    EXPECT_EQ(trimmedRow(screen, 28), "row29    !");
    EXPECT_EQ(trimmedRow(screen, 29), "");
    EXPECT_EQ(trimmedRow(screen, 30), "row30");
    EXPECT_EQ(screen.cursorRow(), 29);
    EXPECT_EQ(screen.cursorColumn(), 1);
    // From row 30 the new line lands on row 29, scrolling again.
    screen.moveCursor(30, 7);
    screen.writeLine("+");
    EXPECT_EQ(trimmedRow(screen, 1), "row3");
    EXPECT_EQ(trimmedRow(screen, 30), "row30 +");
    EXPECT_EQ(screen.cursorRow(), 29);
    EXPECT_EQ(screen.scrollCount(), 2u);
}

TEST_F(ScreenTest, ClearBlanksEverythingAndHomesTheCursorButKeepsColourAndPalette) {
    screen.setTextColour(4);
    screen.moveCursor(30, 80);
    screen.writeText("Z");
    screen.setPaletteEntry(8, 2302755);
    screen.clear();
    EXPECT_EQ(litPixels(screen), 0);
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(screen.textColour(), 4);
    EXPECT_EQ(screen.paletteEntry(8), (PaletteLevels{35, 35, 35}));
}

TEST_F(ScreenTest, Utf8TakesOneCellPerCodePointAndStrayBytesShowTheReplacementGlyph) {
    screen.writeText(
        "\xC3\xA9t\xE9"
        "a\x07z");  // é, t, a lone Latin-1 byte, a, BEL, z
    EXPECT_EQ(rowText(screen, 1, 1, 6), "\u00E9t\uFFFDa\uFFFDz");
    EXPECT_EQ(screen.cursorColumn(), 7);
}

TEST_F(ScreenTest, LineLightsOnePixelPerStepIncludingBothEnds) {
    screen.drawLine(2, 1, 7, 3, 9);
    EXPECT_EQ(pixelMap(screen, 0, 0, 8, 4),
              ".........\n"
              "..99.....\n"
              "....99...\n"
              "......99.\n"
              ".........\n");
    screen.clear();
    screen.drawLine(5, 5, 5, 5, 10);
    EXPECT_EQ(litPixels(screen), 1);
    EXPECT_EQ(screen.pixel(5, 5), 10);
}

TEST_F(ScreenTest, LinesAreClippedToThePicture) {
    screen.drawLine(-100, 240, 100, 240, 12);
    int lit = 0;
    for (int x = 0; x < screenWidthPx; ++x) {
        lit += screen.pixel(x, 240) == 12;
    }
    EXPECT_EQ(lit, 101);
    EXPECT_EQ(screen.pixel(100, 240), 12);
    EXPECT_EQ(litPixels(screen), 101);

    screen.clear();
    screen.drawLine(-5, 10, -1, 400, 3);
    screen.drawLine(700, -10, 900, 900, 3);
    EXPECT_EQ(litPixels(screen), 0);
}

TEST_F(ScreenTest, FarOffEndPointsKeepTheLinesSlope) {
    // The same line drawn from a near and a far-off start must light the same
    // visible pixels: clipping may not bend it.
    screen.drawLine(-40000, -40000, 639, 639, 5);
    Screen reference;
    reference.open();
    reference.drawLine(0, 0, 479, 479, 5);
    EXPECT_EQ(screen.pixels(), reference.pixels());

    screen.clear();
    screen.drawLine(-3.0e9f, 100.0f, 3.0e9f, 100.0f, 7);
    EXPECT_EQ(litPixels(screen), screenWidthPx);
}

// The ideal line rounded pixel by pixel, worked out on its own: after k of
// its steps along the longer extent the other coordinate has moved
// k * delta / steps, rounded to the nearest pixel with halves away from the
// start. Only the visible stretch of the longer extent is walked, so that a
// far-off line is as quick to work out as a short one.
std::vector<std::uint8_t> roundedIdealLine(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                           std::int64_t y2, std::uint8_t colour) {
    std::vector<std::uint8_t> pixels(screenWidthPx * screenHeightPx, 0);
    const bool xMajor = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
    const std::int64_t majorStart = xMajor ? x1 : y1;
    const std::int64_t majorDelta = xMajor ? x2 - x1 : y2 - y1;
    const std::int64_t minorStart = xMajor ? y1 : x1;
    const std::int64_t minorDelta = xMajor ? y2 - y1 : x2 - x1;
    const std::int64_t steps = std::llabs(majorDelta);
    const int majorExtent = xMajor ? screenWidthPx : screenHeightPx;
    const int minorExtent = xMajor ? screenHeightPx : screenWidthPx;
    for (int major = 0; major < majorExtent; ++major) {
        const std::int64_t k = majorDelta < 0 ? majorStart - major : major - majorStart;
        if (k < 0 || k > steps) {
            continue;
        }
        std::int64_t moved = 0;
        if (steps > 0) {
            const std::int64_t product = k * minorDelta;  // below 2^62 at the saturated limits
            moved = product / steps;
            if (2 * std::llabs(product % steps) >= steps) {
                moved += product < 0 ? -1 : 1;
            }
        }
        const std::int64_t minor = minorStart + moved;
        if (minor < 0 || minor >= minorExtent) {
            continue;
        }
        const std::int64_t x = xMajor ? major : minor;
        const std::int64_t y = xMajor ? minor : major;
        pixels[static_cast<std::size_t>(y * screenWidthPx + x)] = colour;
    }
    return pixels;
}

TEST(ScreenLines, LightExactlyTheRoundedIdealLineWhereverTheyLie) {
    constexpr int far = 1 << 30;  // where coordinates saturate
    struct Case {
        int x1, y1, x2, y2;
    };
    std::vector<Case> cases = {
        {10, 10, 14, 12},            // halfway steps round away from the start...
        {14, 12, 10, 10},            // ...in both directions
        {3, 7, 1, 1},                // steep, backwards
        {0, 0, 639, 479},            // corner to corner
        {639, 0, 639, 479},          // along the right edge
        {0, 479, 639, 479},          // along the bottom edge
        {-3, 478, 645, 481},         // past both ends of the bottom rows
        {600, 470, 700, 490},        // out through the bottom right corner
        {630, 3, 5, 9},              // shallow and backwards: filled leftwards
        {5, 470, 635, 478},          // shallow along the bottom
        {20, 300, 620, 300},         // level
        {0, 0, 400, 100},            // a quarter: the steepest line filled in runs
        {0, 0, 399, 100},            // just steeper than that
        {700, 100, 650, 900},        // wholly outside
        {-far, -5, far, 7},          // from far left to far right
        {far, far, -far, -far},      // a diagonal through the picture's corner
        {-far, far, far, -far + 1},  // nearly the other diagonal
        {300, -far, 301, far},       // nearly vertical, far above and below
        {-far, 200, 641, -far},      // in through the left edge, out through the top
        {far, 239, -far, 240},       // level but for one step, halfway across
    };
    // And a spread of lines, near and far, from a fixed seed.
    std::mt19937 random(2024);
    const auto coordinate = [&random](int extent) {
        const std::uint32_t draw = random();
        if (draw % 4 == 0) {
            return static_cast<int>(draw % 2 == 0 ? far - draw % 1000 : -far + draw % 1000);
        }
        return static_cast<int>(draw % static_cast<std::uint32_t>(extent + 200)) - 100;
    };
    for (int i = 0; i < 1000; ++i) {
        cases.push_back({coordinate(screenWidthPx), coordinate(screenHeightPx),
                         coordinate(screenWidthPx), coordinate(screenHeightPx)});
    }
    for (const Case& c : cases) {
        Screen screen;
        screen.open();
        screen.drawLine(c.x1, c.y1, c.x2, c.y2, 11);
        const std::vector<std::uint8_t> drawn(screen.pixels().begin(), screen.pixels().end());
        if (drawn != roundedIdealLine(c.x1, c.y1, c.x2, c.y2, 11)) {
            ADD_FAILURE() << "line (" << c.x1 << ", " << c.y1 << ") to (" << c.x2 << ", " << c.y2
                          << ") lights other pixels than the rounded ideal line";
        }
    }
}

TEST_F(ScreenTest, OutOfRangeDrawingColoursDrawInWhite) {
    screen.drawLine(0, 0, 0, 0, 99);
    screen.drawBox(10, 10, 12, 12, 16);
    screen.drawCircle(30, 30, 0.0f, 1000);
    screen.setPixel(40, 40, -1);
    screen.fillRect(50, 50, 51, 51, 16);
    EXPECT_EQ(screen.pixel(0, 0), 15);
    EXPECT_EQ(screen.pixel(10, 12), 15);
    EXPECT_EQ(screen.pixel(30, 30), 15);
    EXPECT_EQ(screen.pixel(40, 40), 15);
    EXPECT_EQ(screen.pixel(51, 51), 15);
}

TEST_F(ScreenTest, FloatCoordinatesRoundHalfToEven) {
    screen.drawLine(20.5f, 0.5f, 20.5f, 0.5f, 3);  // (20, 0)
    screen.drawLine(21.5f, 2.5f, 21.5f, 2.5f, 4);  // (22, 2)
    screen.drawLine(-0.5f, 4.4f, -0.5f, 4.4f, 5);  // (0, 4)
    EXPECT_EQ(screen.pixel(20, 0), 3);
    EXPECT_EQ(screen.pixel(22, 2), 4);
    EXPECT_EQ(screen.pixel(0, 4), 5);
    EXPECT_EQ(litPixels(screen), 3);
}

TEST_F(ScreenTest, BoxDrawsFourEdgesAndLeavesTheInside) {
    screen.drawBox(1, 1, 5, 3, 15);
    EXPECT_EQ(pixelMap(screen, 0, 0, 6, 4),
              ".......\n"
              ".FFFFF.\n"
              ".F...F.\n"
              ".FFFFF.\n"
              ".......\n");
}

TEST_F(ScreenTest, SetPixelLightsOnePixelAndClipsAndRounds) {
    screen.setPixel(3, 1, 9);
    screen.setPixel(4.5f, 2.5f, 10);  // halves to even: (4, 2)
    screen.setPixel(-1, 0, 12);
    screen.setPixel(screenWidthPx, 0, 12);
    screen.setPixel(0, screenHeightPx, 12);
    screen.setPixel(-3.0e9f, 1.0e9f, 12);
    EXPECT_EQ(pixelMap(screen, 0, 0, 6, 3),
              ".......\n"
              "...9...\n"
              "....A..\n"
              ".......\n");
    EXPECT_EQ(litPixels(screen), 2);
    screen.setPixel(639, 479, 5);
    EXPECT_EQ(screen.pixel(639, 479), 5);
}

TEST_F(ScreenTest, FillRectFillsBetweenItsCornersInEitherOrder) {
    screen.fillRect(1, 1, 4, 2, 14);
    screen.fillRect(6, 3, 5, 1, 3);  // corners given the other way round
    EXPECT_EQ(pixelMap(screen, 0, 0, 7, 4),
              "........\n"
              ".EEEE33.\n"
              ".EEEE33.\n"
              ".....33.\n"
              "........\n");
    screen.clear();
    screen.fillRect(2, 2, 2, 2, 7);  // one pixel
    EXPECT_EQ(litPixels(screen), 1);
    EXPECT_EQ(screen.pixel(2, 2), 7);
}

TEST_F(ScreenTest, FillRectClipsToThePicture) {
    screen.fillRect(-10, -10, 1, 2, 4);
    EXPECT_EQ(litPixels(screen), 2 * 3);
    screen.clear();
    screen.fillRect(-2.0e9f, -2.0e9f, 2.0e9f, 2.0e9f, 1);
    EXPECT_EQ(litPixels(screen), screenWidthPx * screenHeightPx);
    screen.clear();
    screen.fillRect(638, 478, 700, 900, 2);
    EXPECT_EQ(litPixels(screen), 4);
    EXPECT_EQ(screen.pixel(639, 479), 2);
    screen.clear();
    screen.fillRect(640, 0, 900, 479, 2);  // wholly outside
    screen.fillRect(0, -5, 639, -1, 2);
    EXPECT_EQ(litPixels(screen), 0);
}

TEST_F(ScreenTest, CircleIsEightWaySymmetricWithItsFourExtremes) {
    screen.drawCircle(10, 10, 3.5f, 10);  // rounds to 4
    EXPECT_EQ(pixelMap(screen, 5, 5, 15, 15),
              "...........\n"
              "....AAA....\n"
              "..AA...AA..\n"
              "..A.....A..\n"
              ".A.......A.\n"
              ".A.......A.\n"
              ".A.......A.\n"
              "..A.....A..\n"
              "..AA...AA..\n"
              "....AAA....\n"
              "...........\n");
    screen.clear();
    screen.drawCircle(50, 50, 2.5f, 9);  // rounds to 2
    EXPECT_EQ(screen.pixel(52, 50), 9);
    EXPECT_EQ(screen.pixel(50, 48), 9);
    EXPECT_EQ(screen.pixel(53, 50), 0);
    screen.clear();
    screen.drawCircle(100, 100, 0.4f, 3);
    EXPECT_EQ(litPixels(screen), 1);
    EXPECT_EQ(screen.pixel(100, 100), 3);
}

TEST_F(ScreenTest, CirclesAreClippedPointByPoint) {
    screen.drawCircle(400, 120, 150.0f, 3);
    EXPECT_EQ(screen.pixel(550, 120), 3);
    EXPECT_EQ(screen.pixel(400, 270), 3);
    EXPECT_GT(litPixels(screen), 500);

    screen.clear();
    screen.drawCircle(320, 240, 32767.0f, 3);  // far larger than the picture
    EXPECT_EQ(litPixels(screen), 0);
    screen.drawCircle(5 + 32767, 240, 32767.0f, 3);  // only its left edge is on screen
    EXPECT_EQ(screen.pixel(5, 240), 3);
    screen.drawCircle(-2.0e9f, 5.0e9f, 100.0f, 3);
}

// A circle against an edge must light, of its points, exactly those that the
// same circle drawn whole in the middle of the picture lights, moved over.
TEST(ScreenCircles, AtTheEdgesLightTheVisiblePartOfTheWholeCircle) {
    constexpr int radius = 100;
    constexpr int middleX = 320;
    constexpr int middleY = 240;
    Screen whole;
    whole.open();
    whole.drawCircle(middleX, middleY, static_cast<float>(radius), 13);
    struct Case {
        int x, y;
    };
    const Case centres[] = {
        {radius, middleY},                                  // touching the left edge
        {radius - 1, middleY},                              // one column past it
        {screenWidthPx - 1 - radius, middleY},              // touching the right edge
        {screenWidthPx - radius, middleY},                  // one column past it
        {middleX, radius},                                  // touching the top
        {middleX, radius - 1},                              // one row past it
        {middleX, screenHeightPx - 1 - radius},             // touching the bottom
        {middleX, screenHeightPx - radius},                 // one row past it
        {-radius, -radius},                                 // only the corner's far side...
        {screenWidthPx + radius, screenHeightPx + radius},  // ...or none at all
        {3, 477},                                           // over two edges at once
    };
    for (const Case& centre : centres) {
        Screen screen;
        screen.open();
        screen.drawCircle(centre.x, centre.y, static_cast<float>(radius), 13);
        for (int y = 0; y < screenHeightPx; ++y) {
            for (int x = 0; x < screenWidthPx; ++x) {
                const int dx = x - centre.x;
                const int dy = y - centre.y;
                const bool onCircle = std::abs(dx) <= radius && std::abs(dy) <= radius &&
                                      whole.pixel(middleX + dx, middleY + dy) == 13;
                if ((screen.pixel(x, y) == 13) != onCircle) {
                    ADD_FAILURE() << "circle at (" << centre.x << ", " << centre.y
                                  << ") differs at (" << x << ", " << y << ")";
                    break;
                }
            }
        }
    }
}

TEST_F(ScreenTest, BadArgumentsFailAndLeaveThePictureAsItWas) {
    screen.moveCursor(5, 5);
    screen.writeText("keep");
    const auto pixels = screen.pixels();
    const auto palette = screen.palette();
    struct Case {
        const char* what;
        void (*call)(Screen&);
    };
    const Case cases[] = {
        {"palette index 16", [](Screen& s) { s.setPaletteEntry(16, 0); }},
        {"palette index -1", [](Screen& s) { s.setPaletteEntry(-1, 0); }},
        {"red level 64", [](Screen& s) { s.setPaletteEntry(3, 64); }},
        {"green level 64", [](Screen& s) { s.setPaletteEntry(3, 64 * 256); }},
        {"blue level 64", [](Screen& s) { s.setPaletteEntry(3, 64 * 65536); }},
        {"text colour 16", [](Screen& s) { s.setTextColour(16); }},
        {"row 0", [](Screen& s) { s.moveCursor(0, 1); }},
        {"row 31", [](Screen& s) { s.moveCursor(31, 1); }},
        {"column 0", [](Screen& s) { s.moveCursor(1, 0); }},
        {"column 81", [](Screen& s) { s.moveCursor(1, 81); }},
        {"negative radius", [](Screen& s) { s.drawCircle(100, 100, -1.0f, 3); }},
        {"radius past 32767", [](Screen& s) { s.drawCircle(100, 100, 32767.5f, 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(c.call(screen), ProgramFailure);
        EXPECT_EQ(screen.pixels(), pixels);
        EXPECT_EQ(screen.palette(), palette);
        EXPECT_EQ(screen.textColour(), 15);
        EXPECT_EQ(screen.cursorRow(), 5);
        EXPECT_EQ(screen.cursorColumn(), 9);
    }
    EXPECT_NO_THROW(screen.setPaletteEntry(15, 63 * 65536 + 63 * 256 + 63));
    EXPECT_NO_THROW(screen.moveCursor(30, 80));
    EXPECT_NO_THROW(screen.drawCircle(1, 1, 32767.4f, 3));
}

// Text is painted into the pixels only when they are next needed. A screen
// that is read after every call must end with the same picture as one that
// is read once at the end, whatever scrolled or was drawn over in between;
// and where only text was drawn, the glyphs in the pixels read back as the
// grid holds them.
TEST(ScreenText, PaintingOnDemandGivesThePictureOfPaintingAtOnce) {
    using Step = std::function<void(Screen&)>;
    std::vector<Step> steps = {
        [](Screen& s) { s.setTextColour(12); },
    };
    for (int line = 1; line <= 40; ++line) {
        steps.push_back([line](Screen& s) { s.writeLine("L" + std::to_string(line)); });
    }
    const std::vector<Step> overDrawn = {
        // A line across rows 10 and 11, then text over part of it, then two
        // scrolls that carry both up by two rows.
        [](Screen& s) { s.drawLine(0, 150, 639, 170, 10); },
        [](Screen& s) {
            s.moveCursor(10, 30);
            s.writeText("over the line");
        },
        [](Screen& s) {
            s.moveCursor(29, 1);
            s.writeLine("a");
            s.writeLine("b");
        },
    };
    const std::vector<Step> textOnly = {
        [](Screen& s) {
            s.moveCursor(30, 1);
            s.setTextColour(3);
            s.writeText("row 30 \u00e9\x01");  // no glyph for U+0001: shown as U+FFFD
        },
        [](Screen& s) {
            s.moveCursor(29, 75);
            s.writeText("wraps onto");  // does not fit: a fresh row, which scrolls
        },
    };
    struct Case {
        const char* what;
        std::vector<Step> more;
        bool onlyText;
        std::vector<std::pair<int, std::string>> rows;
    };
    // Forty lines from row 1: line 29 is the first to scroll, so after line
    // 40 the rows 1 to 28 hold lines 13 to 40 and row 29 is empty.
    const std::string overTheLine = "L22" + std::string(26, ' ') + "over the line";  // column 30
    const std::vector<Case> cases = {
        {"forty lines", {}, true, {{1, "L13"}, {28, "L40"}, {29, ""}}},
        {"drawn over, then scrolled",
         overDrawn,
         false,
         {{1, "L15"}, {8, overTheLine}, {26, "L40"}, {27, "a"}, {28, "b"}, {29, ""}}},
        {"row 30 and a text that starts a fresh row",
         textOnly,
         true,
         {{1, "L14"}, {27, "L40"}, {28, ""}, {29, "wraps onto"}, {30, "row 30 \u00e9\ufffd"}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Screen eager;
        Screen lazy;
        eager.open();
        lazy.open();
        std::vector<Step> all = steps;
        all.insert(all.end(), test.more.begin(), test.more.end());
        for (const Step& step : all) {
            step(eager);
            eager.pixel(0, 0);  // paints what the step wrote
            step(lazy);
        }
        EXPECT_EQ(lazy.pixels(), eager.pixels());
        for (const auto& [row, text] : test.rows) {
            EXPECT_EQ(trimmedRow(lazy, row), text) << "row " << row;
        }
        if (test.onlyText) {
            EXPECT_EQ(glyphScreenText(lazy), screenText(lazy));
        } else {
            EXPECT_NE(glyphScreenText(lazy),
                      screenText(lazy));  // the line shows in the glyphs only
        }
        EXPECT_EQ(cellColour(lazy, 1, 1), 12);
    }
}

// Each cell shows its glyph's rows bit for bit, leftmost pixel the most
// significant bit, in the text colour and 0 elsewhere, whatever was drawn
// there before: for plain ASCII (control bytes included), for decoded text
// and for ASCII that runs on past column 80.
TEST(ScreenText, CellsShowTheFontsRowsInTheTextColourOverWhateverWasThere) {
    struct Cell {
        int row;
        int column;
        char32_t shown;
    };
    struct Case {
        const char* what;
        int row;
        int column;
        int colour;
        std::string text;
        std::vector<Cell> cells;
    };
    const std::vector<Case> cases = {
        {"ASCII with a control byte",
         2,
         3,
         14,
         "Ab\x07~",
         {{2, 3, U'A'}, {2, 4, U'b'}, {2, 5, U'\uFFFD'}, {2, 6, U'~'}}},
        {"decoded text", 5, 1, 9, "\xC3\xA9x", {{5, 1, U'\u00E9'}, {5, 2, U'x'}}},
        {"ASCII past column 80",
         7,
         1,
         1,
         std::string(79, '-') + "PQR",
         {{7, 79, U'-'}, {7, 80, U'P'}, {8, 1, U'Q'}, {8, 2, U'R'}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Screen screen;
        screen.open();
        screen.fillRect(0, 0, 639, 479, 3);
        screen.moveCursor(test.row, test.column);
        screen.setTextColour(test.colour);
        screen.writeText(test.text);
        for (const Cell& cell : test.cells) {
            const GlyphRows& glyph = glyphFor(cell.shown);
            for (int y = 0; y < cellHeightPx; ++y) {
                for (int x = 0; x < cellWidthPx; ++x) {
                    const bool ink = (glyph[static_cast<std::size_t>(y)] >> (7 - x)) & 1;
                    const int px = (cell.column - 1) * cellWidthPx + x;
                    const int py = (cell.row - 1) * cellHeightPx + y;
                    ASSERT_EQ(screen.pixel(px, py), ink ? test.colour : 0)
                        << "cell " << cell.row << "," << cell.column << " pixel " << x << "," << y;
                }
            }
        }
    }
}

TEST(Font, EveryPrintableAsciiCharacterHasItsOwnGlyph) {
    Screen screen;
    screen.open();
    std::string ascii;
    for (char c = 33; c < 127; ++c) {
        ascii += c;
    }
    screen.writeText(ascii);
    EXPECT_EQ(rowText(screen, 1) + rowText(screen, 2, 1, 14), ascii);
}

}  // namespace
}  // namespace lumepath
