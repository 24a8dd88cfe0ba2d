// What a presenter must convert again. The Screen keeps the span of rows
// drawn on since its host last took the changes; the presenter adds only
// whether its converted pixels are still there.
#pragma once

#include "display/screen.h"

namespace lumepath {

// Whether a presenter holds a conversion of the picture; none until the
// first conversion, or again after forget().
struct ConvertedFrame {
    bool held = false;

    // The converted pixels are gone (a new texture, a lost device).
    void forget() { held = false; }
};

// The screen's changes since they were last taken, with every row of the
// picture when the presenter holds no conversion. The picture then counts as
// converted.
ScreenChanges takeChangesToPresent(ConvertedFrame& converted, Screen& screen);

}  // namespace lumepath
