// Expansion of the indexed picture into ARGB8888 through a 16-entry table.
#include "display/argb_frame.h"

#include <algorithm>

namespace lumepath {

ArgbPalette argbPalette(const std::array<PaletteLevels, paletteSize>& levels) {
    ArgbPalette colours{};
    for (std::size_t index = 0; index < colours.size(); ++index) {
        const PaletteLevels& entry = levels[index];
        colours[index] = 0xFF000000u | (std::uint32_t{levelTo8Bit(entry.red)} << 16) |
                         (std::uint32_t{levelTo8Bit(entry.green)} << 8) |
                         std::uint32_t{levelTo8Bit(entry.blue)};
    }
    return colours;
}

void argbFrame(const Screen& screen,
               std::span<std::uint32_t, screenWidthPx * screenHeightPx> argbPixels) {
    const ArgbPalette colours = argbPalette(screen.palette());
    // The mask keeps a stray index inside the table; drawing never stores one.
    std::transform(screen.pixels().begin(), screen.pixels().end(), argbPixels.begin(),
                   [&colours](std::uint8_t index) { return colours[index & 0x0Fu]; });
}

}  // namespace lumepath
