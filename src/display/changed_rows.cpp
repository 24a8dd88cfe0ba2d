// The presenter's side of the changed rows.
#include "display/changed_rows.h"

namespace lumepath {

ScreenChanges takeChangesToPresent(ConvertedFrame& converted, Screen& screen) {
    // Taken in either case, so that what was drawn before the conversion is
    // not reported again after it.
    ScreenChanges changes = screen.takeChanges();
    if (!converted.held) {
        converted.held = true;
        changes.rows = {0, screenHeightPx};
    }
    return changes;
}

}  // namespace lumepath
