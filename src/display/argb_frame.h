// The Screen's picture of palette indices as opaque 32-bit pixels: ARGB8888,
// the one form in which the window presents it and the PNG writer stores it,
// and the RGBA byte order of the browser page's canvas.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "display/screen.h"

namespace lumepath {

// The 16 palette entries as 32-bit pixels, in whichever byte order the
// function that made them names.
using PalettePixels = std::array<std::uint32_t, paletteSize>;

// Each entry's 6-bit levels on 8-bit channels, alpha opaque.
PalettePixels argbPalette(const std::array<PaletteLevels, paletteSize>& levels);

// The same entries with red and blue trading places: a canvas's ImageData
// holds each pixel as the bytes R, G, B, A, which on a little-endian machine
// (wasm always is) read as the uint32 0xAABBGGRR.
PalettePixels rgbaPalette(const std::array<PaletteLevels, paletteSize>& levels);

// Every pixel of the Screen's picture through colours (one of the tables
// above) into pixels, one uint32 per picture pixel, row by row. A palette
// change recolours the whole picture, so there is no partial form.
void paletteFrame(const Screen& screen, const PalettePixels& colours,
                  std::span<std::uint32_t, screenWidthPx * screenHeightPx> pixels);

// paletteFrame through the Screen's own palette as ARGB8888.
void argbFrame(const Screen& screen,
               std::span<std::uint32_t, screenWidthPx * screenHeightPx> argbPixels);

}  // namespace lumepath
