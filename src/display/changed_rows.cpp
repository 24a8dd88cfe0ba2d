// Row-by-row comparison of the picture with the one last converted.
#include "display/changed_rows.h"

#include <cstring>

namespace lumepath {

std::vector<RowSpan> takeChangedRows(ConvertedFrame& converted, const Screen& screen) {
    const Screen::Pixels& indices = screen.pixels();
    if (!converted.held || converted.palette != screen.palette()) {
        converted.indices = indices;
        converted.palette = screen.palette();
        converted.held = true;
        return {{0, screenHeightPx}};
    }
    // Only the rows that differ are copied: after a key, most rows are as they were.
    std::vector<RowSpan> spans;
    for (int row = 0; row < screenHeightPx; ++row) {
        const std::size_t offset = static_cast<std::size_t>(row) * screenWidthPx;
        if (std::memcmp(&indices[offset], &converted.indices[offset], screenWidthPx) == 0) {
            continue;
        }
        std::memcpy(&converted.indices[offset], &indices[offset], screenWidthPx);
        if (!spans.empty() && spans.back().firstRow + spans.back().rowCount == row) {
            ++spans.back().rowCount;
        } else {
            spans.push_back({row, 1});
        }
    }
    return spans;
}

}  // namespace lumepath
