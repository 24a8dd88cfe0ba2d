// Which rows of the picture changed since a presenter last converted it, so
// that it converts and uploads only those. It compares against its own copy
// of the indices rather than trusting the drawing calls to say what they
// touched: a comparison cannot miss a change.
#pragma once

#include <array>
#include <vector>

#include "display/screen.h"

namespace lumepath {

// Rows [firstRow, firstRow + rowCount) of the 640 x 480 picture.
struct RowSpan {
    int firstRow = 0;
    int rowCount = 0;
    bool operator==(const RowSpan&) const = default;
};

// The picture as a presenter last converted it; nothing is held until the
// first conversion, or again after forget().
struct ConvertedFrame {
    Screen::Pixels indices{};
    std::array<PaletteLevels, paletteSize> palette{};
    bool held = false;

    // The converted pixels are gone (a new texture, a lost device).
    void forget() { held = false; }
};

// The runs of rows, top to bottom, in which the Screen's picture differs from
// the converted one: the whole picture when nothing is held or the palette
// changed, since every pixel's colour may then differ. The Screen's picture
// becomes the converted one.
std::vector<RowSpan> takeChangedRows(ConvertedFrame& converted, const Screen& screen);

}  // namespace lumepath
