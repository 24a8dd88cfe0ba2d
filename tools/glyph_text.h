// Reads text back from pixels alone, by matching each cell's ink against the
// font's glyphs: for the tests that hold the pixels against the text grid.
// The programs read the grid itself (display/screen_text.h).
#pragma once

#include <string>

#include "display/screen.h"

namespace lumepath {

// The character shown in a cell (UTF-8), " " for an empty cell, and "\u2592"
// for ink that matches no glyph of the font.
std::string glyphCellText(const Screen& screen, int row, int column);
// All 30 rows, trailing blanks removed, each ended by a new line.
std::string glyphScreenText(const Screen& screen);

}  // namespace lumepath
