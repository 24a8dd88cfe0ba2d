// Expansion of the indexed picture into 32-bit pixels through a 16-entry table.
#include "display/argb_frame.h"

#include <algorithm>

namespace lumepath {

PalettePixels argbPalette(const std::array<PaletteLevels, paletteSize>& levels) {
    PalettePixels colours{};
    for (std::size_t index = 0; index < colours.size(); ++index) {
        const PaletteLevels& entry = levels[index];
        // Each channel is widened to 32 bits before its shift, so the result stays unsigned; the
        // channels occupy separate bytes and can simply be ORed together.
        colours[index] = 0xFF000000u | (std::uint32_t{levelTo8Bit(entry.red)} << 16) |
                         (std::uint32_t{levelTo8Bit(entry.green)} << 8) |
                         std::uint32_t{levelTo8Bit(entry.blue)};
    }
    return colours;
}

PalettePixels rgbaPalette(const std::array<PaletteLevels, paletteSize>& levels) {
    PalettePixels colours = argbPalette(levels);
    for (std::uint32_t& colour : colours) {
        // Alpha and green stay put while the outer two colour bytes swap: 0xFF112233 becomes
        // 0xFF332211.
        colour = (colour & 0xFF00FF00u) | ((colour >> 16) & 0xFFu) | ((colour & 0xFFu) << 16);
    }
    return colours;
}

// One table look-up per pixel, written in the order the Screen stores them; the span's fixed
// extent states the size the caller must provide.
void paletteFrame(const Screen& screen, const PalettePixels& colours,
                  std::span<std::uint32_t, screenWidthPx * screenHeightPx> pixels) {
    // The mask keeps a stray index inside the table; drawing never stores one.
    std::transform(screen.pixels().begin(), screen.pixels().end(), pixels.begin(),
                   [&colours](std::uint8_t index) { return colours[index & 0x0Fu]; });
}

void argbFrame(const Screen& screen,
               std::span<std::uint32_t, screenWidthPx * screenHeightPx> argbPixels) {
    // The table is rebuilt from the Screen's palette on every call, so a palette change shows in
    // the next frame without any cache to invalidate.
    paletteFrame(screen, argbPalette(screen.palette()), argbPixels);
}

}  // namespace lumepath
