// What the main screen keeps beside the design record: the selected row, the
// marker's place, which view of the light path is shown and the file's name.
#pragma once

#include <cstdint>
#include <string>

#include "optics/optics.h"  // the two views of the light path

namespace lumepath {

struct ViewState {
    std::int16_t selectedRow =
        1;  // 1 prism choice, 2 diameter, 3 focal length, 4 field stop, 5 stop distance
    std::int16_t markerLeft = 3;         // pixels
    std::int16_t markerTop = 14;         // pixels
    std::int16_t raysShown = axialView;  // +1 or -1, never 0
    std::string currentFileName;
};

}  // namespace lumepath
