// The Screen's picture of palette indices as opaque ARGB8888 pixels, the one
// form in which the window presents it and the PNG writer stores it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "display/screen.h"

namespace lumepath {

using ArgbPalette = std::array<std::uint32_t, paletteSize>;

// Each entry's 6-bit levels on 8-bit channels, alpha opaque.
ArgbPalette argbPalette(const std::array<PaletteLevels, paletteSize>& levels);

// Every pixel of the Screen's picture through its palette into argbPixels,
// one uint32 per picture pixel, row by row. A palette change recolours the
// whole picture, so there is no partial form.
void argbFrame(const Screen& screen,
               std::span<std::uint32_t, screenWidthPx * screenHeightPx> argbPixels);

}  // namespace lumepath
