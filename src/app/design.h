// The state the main screen works on: the design record, the view state kept
// beside it, and the outcome a key command hands back to the main cycle.
#pragma once

#include <cstdint>
#include <string>

#include "core/design.h"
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

enum class KeyOutcome { RedrawAll, KeepPolling, SelectFile, EndProgram };

}  // namespace lumepath
