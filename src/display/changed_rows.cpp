// Row-by-row comparison of the picture with the one last converted.
#include "display/changed_rows.h"

#include <cstring>

namespace lumepath {

std::vector<RowSpan> takeChangedRows(ConvertedFrame& converted, const Screen& screen) {
    std::vector<RowSpan> spans;
    const Screen::Pixels& indices = screen.pixels();
    if (!converted.held || converted.palette != screen.palette()) {
        spans.push_back({0, screenHeightPx});
    } else {
        for (int row = 0; row < screenHeightPx; ++row) {
            const std::size_t offset = static_cast<std::size_t>(row) * screenWidthPx;
            if (std::memcmp(&indices[offset], &converted.indices[offset], screenWidthPx) == 0) {
                continue;
            }
            if (!spans.empty() && spans.back().firstRow + spans.back().rowCount == row) {
                ++spans.back().rowCount;
            } else {
                spans.push_back({row, 1});
            }
        }
    }
    if (!spans.empty()) {
        converted.indices = indices;
        converted.palette = screen.palette();
        converted.held = true;
    }
    return spans;
}

}  // namespace lumepath
