// The presenter's side of the changed rows.
#include "display/changed_rows.h"

namespace lumepath {

RowSpan takeChangedRows(ConvertedFrame& converted, const Screen& screen) {
    // Taken in either case, so that what was drawn before the conversion is
    // not reported again after it.
    const RowSpan drawn = screen.takeChangedRows();
    if (!converted.held) {
        converted.held = true;
        return {0, screenHeightPx};
    }
    return drawn;
}

}  // namespace lumepath
