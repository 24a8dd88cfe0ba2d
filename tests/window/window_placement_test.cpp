// The window's size and the picture's place in it, from tables of window
// sizes, without SDL: each expected rectangle is worked out in its comment.
#include "window/window_placement.h"

#include <gtest/gtest.h>

namespace lumepath {
namespace {

TEST(PictureRect, WholeMultiplesFromTwiceAndFilledBelow) {
    struct PlacementCase {
        WindowSizePx window;
        PictureRect expected;
    };
    const PlacementCase cases[] = {
        // The picture's own shape, below twice its size: filled exactly.
        {{640, 480}, {0, 0, 640, 480}},
        {{1024, 768}, {0, 0, 1024, 768}},
        // Taller than 4:3 (1000 * 480 < 800 * 640): scale 1000 / 640 =
        // 1.5625, height 480 * 1.5625 = 750, y = (800 - 750) / 2 = 25.
        {{1000, 800}, {0, 25, 1000, 750}},
        // Wide enough for twice but not high enough: scale 480 / 480 = 1,
        // width 640, x = (1300 - 640) / 2 = 330.
        {{1300, 480}, {330, 0, 640, 480}},
        // One pixel short of twice both ways, a little wider than 4:3
        // (1279 * 480 = 613920 > 959 * 640 = 613760): scale 959 / 480, width
        // floor(640 * 959 / 480) = floor(1278.67) = 1278, x = (1279 - 1278) / 2 = 0.
        {{1279, 959}, {0, 0, 1278, 959}},
        // From twice: multiple min(w / 640, h / 480), centred.
        {{1280, 960}, {0, 0, 1280, 960}},
        {{1300, 1000}, {10, 20, 1280, 960}},     // 2: (1300 - 1280) / 2, (1000 - 960) / 2
        {{1400, 1000}, {60, 20, 1280, 960}},     // 2: (1400 - 1280) / 2, (1000 - 960) / 2
        {{1920, 1080}, {320, 60, 1280, 960}},    // min(3, 2) = 2: 640 / 2, 120 / 2
        {{2560, 1440}, {320, 0, 1920, 1440}},    // min(4, 3) = 3: (2560 - 1920) / 2, 0
        {{3840, 2160}, {640, 120, 2560, 1920}},  // min(6, 4) = 4: 1280 / 2, 240 / 2
        // Narrow and tall: scale 700 / 640 = 1.09375, height 525,
        // y = (2000 - 525) / 2 = 737 (rounded down).
        {{700, 2000}, {0, 737, 700, 525}},
    };
    for (const PlacementCase& placement : cases) {
        SCOPED_TRACE(::testing::Message()
                     << placement.window.widthPx << " x " << placement.window.heightPx);
        EXPECT_EQ(pictureRect(placement.window), placement.expected);
    }
}

// Only a rectangle exactly 640 * N x 480 * N, N up to 4, is widened while
// converting; anything else, a pixel off either way or a larger multiple,
// is left to the renderer's scaler.
TEST(WholeScale, ExactMultiplesUpToFourOnly) {
    struct ScaleCase {
        PictureRect placed;
        int expected;
    };
    const ScaleCase cases[] = {
        {{0, 0, 640, 480}, 1},   {{0, 0, 1280, 960}, 2},      {{60, 20, 1280, 960}, 2},
        {{0, 0, 1920, 1440}, 3}, {{640, 120, 2560, 1920}, 4}, {{0, 0, 3200, 2400}, 1},
        {{0, 0, 1278, 959}, 1},  {{0, 0, 1280, 959}, 1},      {{0, 0, 1281, 960}, 1},
        {{0, 0, 1024, 768}, 1},  {{0, 0, 1920, 960}, 1},
    };
    for (const ScaleCase& scaleCase : cases) {
        SCOPED_TRACE(::testing::Message()
                     << scaleCase.placed.widthPx << " x " << scaleCase.placed.heightPx);
        EXPECT_EQ(wholeScale(scaleCase.placed), scaleCase.expected);
    }
}

// A full-screen request without a window manager: SDL believes in the
// screen's 1920 x 1080, the X server keeps the window as it was. A renderer
// counting rows from the top draws into the window's top left as it is; one
// counting from the bottom of the believed 1080 rows needs the picture moved
// down by the 1080 - granted rows the window lacks.
TEST(PlacedPicture, InTheGrantedWindowFromEitherRowOrigin) {
    struct OriginCase {
        OutputSizes output;
        RowOrigin rowOrigin;
        PictureRect expected;
    };
    const OriginCase cases[] = {
        {{{1920, 1080}, {1280, 960}}, RowOrigin::Top, {0, 0, 1280, 960}},
        {{{1920, 1080}, {1280, 960}}, RowOrigin::Bottom, {0, 120, 1280, 960}},  // 1080 - 960
        // pictureRect(1000 x 800) is {0, 25, 1000, 750}; 25 + (1080 - 800) = 305.
        {{{1920, 1080}, {1000, 800}}, RowOrigin::Bottom, {0, 305, 1000, 750}},
        {{{1920, 1080}, {1000, 800}}, RowOrigin::Top, {0, 25, 1000, 750}},
        // Nothing withheld: both origins give the plain letterbox.
        {{{1400, 1000}, {1400, 1000}}, RowOrigin::Bottom, {60, 20, 1280, 960}},
        {{{1400, 1000}, {1400, 1000}}, RowOrigin::Top, {60, 20, 1280, 960}},
    };
    for (const OriginCase& originCase : cases) {
        SCOPED_TRACE(::testing::Message()
                     << originCase.output.granted.widthPx << " x "
                     << originCase.output.granted.heightPx << " of "
                     << originCase.output.believed.widthPx << " x "
                     << originCase.output.believed.heightPx
                     << (originCase.rowOrigin == RowOrigin::Top ? ", top" : ", bottom"));
        EXPECT_EQ(placedPicture(originCase.output, originCase.rowOrigin), originCase.expected);
    }
}

TEST(DefaultWindowSize, LargestWholeMultipleThatFitsAndAtLeastOne) {
    struct SizeCase {
        WindowSizePx desktop;
        WindowSizePx expected;
    };
    const SizeCase cases[] = {
        {{1920, 1080}, {1280, 960}},   // min(1920 / 640, 1080 / 480) = min(3, 2) = 2
        {{1024, 768}, {640, 480}},     // min(1, 1) = 1
        {{3840, 2160}, {2560, 1920}},  // min(6, 4) = 4
        {{600, 400}, {640, 480}},      // min(0, 0) = 0, raised to 1
        {{1280, 959}, {640, 480}},     // min(2, 1) = 1
        {{1280, 960}, {1280, 960}},    // min(2, 2) = 2
        {{5000, 960}, {1280, 960}},    // min(7, 2) = 2
        {{0, 0}, {640, 480}},          // no usable area reported: 1
    };
    for (const SizeCase& sizeCase : cases) {
        SCOPED_TRACE(::testing::Message()
                     << sizeCase.desktop.widthPx << " x " << sizeCase.desktop.heightPx);
        EXPECT_EQ(defaultWindowSize(sizeCase.desktop), sizeCase.expected);
    }
}

}  // namespace
}  // namespace lumepath
