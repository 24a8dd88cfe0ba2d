// Reads the screen back the way a person sees it: text from the grid, colours
// by palette index, pixels as ASCII maps.
#pragma once

#include <string>
#include <string_view>

#include "display/screen.h"
#include "display/screen_text.h"

namespace lumepath::testing {

// Text read back from the grid; the same functions the replay tool uses.
using lumepath::cellText;
using lumepath::rowText;
using lumepath::screenText;
using lumepath::trimmedRow;

// The palette index of a cell's ink: -1 for an empty cell, -2 for mixed ink.
int cellColour(const Screen& screen, int row, int column);
// Palette indices of a pixel rectangle, '.' for 0 and a hex digit otherwise,
// one line per pixel row.
std::string pixelMap(const Screen& screen, int left, int top, int right, int bottom);

}  // namespace lumepath::testing
