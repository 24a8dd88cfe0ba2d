// Which rows of the picture a presenter must convert again. The Framebuffer
// keeps the span of rows its primitives drew on; the presenter adds only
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

// The rows drawn on since the presenter last took them, as one span (none:
// rowCount 0); the whole picture when nothing is held. The picture then
// counts as converted.
RowSpan takeChangedRows(ConvertedFrame& converted, const Screen& screen);

}  // namespace lumepath
