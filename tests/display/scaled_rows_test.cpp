// Picture rows converted and widened to whole scales, against a naive
// reference that looks up every target pixel's picture pixel by division.
// Neighbouring pixels differ both ways and every colour is distinct, so a
// skipped, doubled or shifted pixel or row shows.
#include "display/scaled_rows.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumepath {
namespace {

constexpr std::uint32_t untouched = 0xDEADBEEFu;
constexpr std::size_t paddingPx = 3;

std::array<std::uint32_t, paletteSize> distinctColours() {
    std::array<std::uint32_t, paletteSize> colours{};
    for (std::uint32_t index = 0; index < paletteSize; ++index) {
        colours[index] = 0x01000000u * (index + 1) + 0x00030507u * (index + 11);
    }
    return colours;
}

Screen patternScreen() {
    Screen screen;
    screen.open();
    for (int y = 0; y < screenHeightPx; ++y) {
        for (int x = 0; x < screenWidthPx; ++x) {
            screen.setPixel(x, y, (x + 3 * y) % paletteSize);
        }
    }
    return screen;
}

struct ScaleCase {
    RowSpan rows;
    int scale;
};

TEST(ScaledPaletteRows, EveryTargetPixelFromItsPicturePixel) {
    const Screen screen = patternScreen();
    const auto colours = distinctColours();
    const ScaleCase cases[] = {
        {{0, screenHeightPx}, 1},
        {{0, screenHeightPx}, 2},
        {{0, screenHeightPx}, 3},
        {{0, screenHeightPx}, 4},
        {{7, 3}, 2},
        {{479, 1}, 3},
        {{100, 16}, 1},
    };
    for (const ScaleCase& scaleCase : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "rows " << scaleCase.rows.firstRow << " + " << scaleCase.rows.rowCount
                     << ", scale " << scaleCase.scale);
        const int scale = scaleCase.scale;
        const std::size_t widthPx = static_cast<std::size_t>(screenWidthPx) * scale;
        const std::size_t pitchPx = widthPx + paddingPx;
        const std::size_t heightPx = static_cast<std::size_t>(scaleCase.rows.rowCount) * scale;
        // One pitch more than the rows need, to see that nothing is written past them.
        std::vector<std::uint32_t> target((heightPx + 1) * pitchPx, untouched);
        scaledPaletteRows(screen, colours, scaleCase.rows, scale, target, pitchPx);
        int wrong = 0;
        for (std::size_t y = 0; y < heightPx + 1; ++y) {
            for (std::size_t x = 0; x < pitchPx; ++x) {
                std::uint32_t expected = untouched;
                if (y < heightPx && x < widthPx) {
                    const int pictureX = static_cast<int>(x) / scale;
                    const int pictureY = scaleCase.rows.firstRow + static_cast<int>(y) / scale;
                    expected = colours[(pictureX + 3 * pictureY) % paletteSize];
                }
                if (target[y * pitchPx + x] != expected && ++wrong <= 5) {
                    ADD_FAILURE() << "target pixel " << x << ", " << y;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Rows outside the picture, or a target too small for them, write nothing
// rather than past the end.
TEST(ScaledPaletteRows, RefusesWhatDoesNotFit) {
    const Screen screen = patternScreen();
    const auto colours = distinctColours();
    constexpr std::size_t rowPx = screenWidthPx;
    const struct {
        const char* name;
        RowSpan rows;
        int scale;
        std::size_t pitchPx;
        std::size_t targetPx;
    } cases[] = {
        {"past the last row", {479, 2}, 1, rowPx, 2 * rowPx},
        {"before the first row", {-1, 1}, 1, rowPx, 2 * rowPx},
        {"no rows", {0, 0}, 1, rowPx, 2 * rowPx},
        {"pitch narrower than the row", {0, 1}, 2, rowPx, 4 * rowPx},
        // Twice widened, one row is two rows of 1280: (2 - 1) * 1281 + 1280 = 2561 needed.
        {"target one pixel short", {0, 1}, 2, 2 * rowPx + 1, 2560},
        {"three rows in room for two", {0, 3}, 1, rowPx, 2 * rowPx},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.name);
        std::vector<std::uint32_t> target(refused.targetPx, untouched);
        scaledPaletteRows(screen, colours, refused.rows, refused.scale, target, refused.pitchPx);
        EXPECT_EQ(std::count(target.begin(), target.end(), untouched),
                  static_cast<std::ptrdiff_t>(target.size()));
    }
}

}  // namespace
}  // namespace lumepath
