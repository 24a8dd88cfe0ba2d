// Reads the screen's text back from its grid, the way a person reads it: the
// replay tool's text, the page's, and the tests'.
#pragma once

#include <string>

#include "display/screen.h"

namespace lumepath {

// The character shown in a cell (UTF-8), " " for an empty cell.
std::string cellText(const Screen& screen, int row, int column);
// Columns first..last of a row, one cell each.
std::string rowText(const Screen& screen, int row, int firstColumn = 1,
                    int lastColumn = textColumns);
// The row with its trailing blanks removed.
std::string trimmedRow(const Screen& screen, int row);
// All 30 rows, trailing blanks removed, each ended by a new line.
std::string screenText(const Screen& screen);

}  // namespace lumepath
