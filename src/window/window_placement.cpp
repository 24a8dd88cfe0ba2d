// The window's size and the picture's place in it.
#include "window/window_placement.h"

#include <algorithm>
#include <cmath>

#include "display/scaled_rows.h"
#include "display/screen.h"

namespace lumepath {

// Turns window sizes into a starting size and a picture rectangle, keeping no state between calls.
// placedPicture starts from pictureRect on the granted size, then shifts the result for rows
// counted from the bottom. wholeScale works backwards from a finished rectangle to its multiple.
WindowSizePx minimumWindowSize() {
    return {screenWidthPx, screenHeightPx};
}

WindowSizePx defaultWindowSize(WindowSizePx usableDesktop) {
    // Integer division drops partial multiples: 1920 x 1080 gives min(3, 2) = 2, so 1280 x 960. A
    // desktop smaller than the picture gives 0, which max raises to 1.
    const int multiple = std::max(1, std::min(usableDesktop.widthPx / screenWidthPx,
                                              usableDesktop.heightPx / screenHeightPx));
    return {screenWidthPx * multiple, screenHeightPx * multiple};
}

PictureRect pictureRect(WindowSizePx output) {
    const int widthPx = output.widthPx;
    const int heightPx = output.heightPx;
    if (widthPx >= 2 * screenWidthPx && heightPx >= 2 * screenHeightPx) {
        const int multiple = std::min(widthPx / screenWidthPx, heightPx / screenHeightPx);
        const int pictureWidthPx = screenWidthPx * multiple;
        const int pictureHeightPx = screenHeightPx * multiple;
        return {(widthPx - pictureWidthPx) / 2, (heightPx - pictureHeightPx) / 2, pictureWidthPx,
                pictureHeightPx};
    }
    // Single precision, as SDL's own letterboxing computes it.
    const long long wideness = static_cast<long long>(widthPx) * screenHeightPx;
    // Cross products compare the two shapes without rounding, in 64 bits so that they cannot
    // overflow. 1300 x 900 gives 624000 against 576000: the height limits, the scale is 1.875, and
    // the picture, 1200 wide, starts at x = 50.
    const long long tallness = static_cast<long long>(heightPx) * screenWidthPx;
    if (wideness > tallness) {
        const float scale = static_cast<float>(heightPx) / static_cast<float>(screenHeightPx);
        const int pictureWidthPx =
            static_cast<int>(std::floor(static_cast<float>(screenWidthPx) * scale));
        return {(widthPx - pictureWidthPx) / 2, 0, pictureWidthPx, heightPx};
    }
    if (wideness < tallness) {
        const float scale = static_cast<float>(widthPx) / static_cast<float>(screenWidthPx);
        const int pictureHeightPx =
            static_cast<int>(std::floor(static_cast<float>(screenHeightPx) * scale));
        return {0, (heightPx - pictureHeightPx) / 2, widthPx, pictureHeightPx};
    }
    return {0, 0, widthPx, heightPx};
}

int wholeScale(const PictureRect& placed) {
    for (int scale = maxWholeScale; scale > 1; --scale) {
        if (placed.widthPx == screenWidthPx * scale && placed.heightPx == screenHeightPx * scale) {
            return scale;
        }
    }
    return 1;
}

PictureRect placedPicture(const OutputSizes& output, RowOrigin rowOrigin) {
    PictureRect placed = pictureRect(output.granted);
    if (rowOrigin == RowOrigin::Bottom) {
        // With 1080 rows believed and 480 granted, y grows by 600.
        placed.yPx += output.believed.heightPx - output.granted.heightPx;
    }
    return placed;
}

}  // namespace lumepath
