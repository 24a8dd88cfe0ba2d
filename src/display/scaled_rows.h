// Rows of the indexed picture as 32-bit pixels, each picture pixel widened to
// a square of a whole number of pixels, written straight into a presenter's
// pixels. Doubling while converting costs less than converting at picture
// size and letting a general scaler step through every target pixel.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "display/screen.h"

namespace lumepath {

// The largest whole scale written this way; beyond it a presenter's own
// scaler is left to do the work, and a texture that large is not worth its
// memory.
inline constexpr int maxWholeScale = 4;

// Picture rows `rows` through colours (argbPalette or rgbaPalette), each pixel
// as scale x scale target pixels (1 <= scale <= maxWholeScale). Target row 0
// is picture row rows.firstRow's first; rows lie pitchPx apart, and target
// must reach the last pixel of the last row written.
void scaledPaletteRows(const Screen& screen, const std::array<std::uint32_t, paletteSize>& colours,
                       RowSpan rows, int scale, std::span<std::uint32_t> target,
                       std::size_t pitchPx);

}  // namespace lumepath
