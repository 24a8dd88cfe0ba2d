// The indexed picture expanded to ARGB8888 (and the page's RGBA table): the
// channels in their places, the default palette's colours, and a palette
// change recolouring every pixel.
#include "display/argb_frame.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>

#include "display/screen.h"

namespace lumepath {
namespace {

using Frame = std::vector<std::uint32_t>;

Frame frameOf(const Screen& screen) {
    // The fixed-size span built from this vector needs exactly one element per pixel; any other
    // length is undefined behaviour.
    Frame frame(static_cast<std::size_t>(screenWidthPx * screenHeightPx));
    argbFrame(screen, std::span<std::uint32_t, screenWidthPx * screenHeightPx>(frame));
    return frame;
}

std::uint32_t at(const Frame& frame, int x, int y) {
    // Rows lie one after another from the top, so (639, 479) is 479 * 640 + 639 = 307199, the last
    // element. Only the final index is checked: x = 640 would read the next row's first pixel.
    return frame.at(static_cast<std::size_t>(y * screenWidthPx + x));
}

// Levels 0 to 63 stretch over 0 to 255: 21 becomes 85 (0x55) and 42 becomes 170 (0xAA), under an
// alpha of 0xFF.
TEST(ArgbPalette, DefaultEntriesAsOpaqueColours) {
    Screen screen;
    screen.open();
    const PalettePixels colours = argbPalette(screen.palette());
    EXPECT_EQ(colours[0], 0xFF000000u);
    EXPECT_EQ(colours[1], 0xFF0000AAu);   // blue: levels 0, 0, 42
    EXPECT_EQ(colours[6], 0xFFAA5500u);   // brown: 42, 21, 0
    EXPECT_EQ(colours[8], 0xFF555555u);   // dark grey: 21, 21, 21
    EXPECT_EQ(colours[12], 0xFFFF5555u);  // light red: 63, 21, 21
    EXPECT_EQ(colours[15], 0xFFFFFFFFu);
}

TEST(ArgbPalette, EachChannelLandsInItsOwnByte) {
    std::array<PaletteLevels, paletteSize> levels{};
    levels[3] = {63, 0, 0};
    levels[4] = {0, 63, 0};
    levels[5] = {0, 0, 63};
    // Three different mid-range levels expose both swapped channels and a plain multiplication by
    // 4, which would give 4, 128, 248.
    levels[6] = {1, 32, 62};  // 4, 130, 251
    const PalettePixels colours = argbPalette(levels);
    EXPECT_EQ(colours[3], 0xFFFF0000u);
    EXPECT_EQ(colours[4], 0xFF00FF00u);
    EXPECT_EQ(colours[5], 0xFF0000FFu);
    EXPECT_EQ(colours[6], 0xFF0482FBu);
}

// The page's canvas reads each entry as the bytes R, G, B, A in memory.
TEST(RgbaPalette, EntriesInTheCanvasByteOrder) {
    if constexpr (std::endian::native != std::endian::little) {
        GTEST_SKIP() << "the table is made for a little-endian machine";
    }
    std::array<PaletteLevels, paletteSize> levels{};
    levels[6] = {1, 32, 62};  // 4, 130, 251
    const PalettePixels colours = rgbaPalette(levels);
    std::array<std::uint8_t, 4> bytes{};
    // Copying the bytes out tests their order in memory; as a little-endian number this entry is
    // 0xFFFB8204.
    std::memcpy(bytes.data(), &colours[6], bytes.size());
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{4, 130, 251, 255}));
    std::memcpy(bytes.data(), &colours[0], bytes.size());
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
}

TEST(ArgbFrame, EveryPixelThroughThePalette) {
    Screen screen;
    screen.open();
    // A different colour in each corner shows up a flipped picture or a wrong row length.
    screen.setPixel(0, 0, 12);
    screen.setPixel(639, 0, 9);
    screen.setPixel(0, 479, 14);
    screen.setPixel(639, 479, 15);
    const Frame frame = frameOf(screen);
    EXPECT_EQ(at(frame, 0, 0), 0xFFFF5555u);
    EXPECT_EQ(at(frame, 639, 0), 0xFF5555FFu);
    EXPECT_EQ(at(frame, 0, 479), 0xFFFFFF55u);
    EXPECT_EQ(at(frame, 639, 479), 0xFFFFFFFFu);
    EXPECT_EQ(at(frame, 1, 0), 0xFF000000u);
    EXPECT_EQ(at(frame, 320, 240), 0xFF000000u);
}

TEST(ArgbFrame, PaletteChangeRecoloursPixelsAlreadyDrawn) {
    Screen screen;
    screen.open();
    screen.fillRect(10, 10, 20, 20, 8);
    // Set after the fill, so the pixels keep index 8 and only its colour changes. With all three
    // levels equal, their packing order does not matter here.
    screen.setPaletteEntry(8, 65536 * 35 + 256 * 35 + 35);
    const Frame frame = frameOf(screen);
    EXPECT_EQ(at(frame, 15, 15), 0xFF8E8E8Eu);  // 35 -> 142
    EXPECT_EQ(at(frame, 9, 15), 0xFF000000u);
}

}  // namespace
}  // namespace lumepath
