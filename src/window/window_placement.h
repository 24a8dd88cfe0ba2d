// Where the 640 x 480 picture goes in the window: the size the window starts
// with and the rectangle the picture is scaled into. Plain arithmetic on
// sizes, without SDL, so that it can be checked from a table of window sizes.
#pragma once

namespace lumepath {

struct WindowSizePx {
    int widthPx = 0;
    int heightPx = 0;
    bool operator==(const WindowSizePx&) const = default;
};

// The smallest window that holds the picture unscaled.
WindowSizePx minimumWindowSize();

// The window size to start with: the largest whole multiple of the 640 x 480
// picture that fits the usable desktop area, and never less than one.
WindowSizePx defaultWindowSize(WindowSizePx usableDesktop);

// Where the 640 x 480 picture goes in a window of this size: letterboxed in
// whole multiples once the window holds twice the picture; below that,
// stretched to fill as much as 4:3 allows (a small picture in a mostly black
// window would help nobody).
struct PictureRect {
    int xPx = 0;
    int yPx = 0;
    int widthPx = 0;
    int heightPx = 0;
    bool operator==(const PictureRect&) const = default;
};
PictureRect pictureRect(WindowSizePx output);

// The whole number of times the picture fits its rectangle exactly, up to
// maxWholeScale (display/scaled_rows.h), so that the picture can be widened
// while it is converted; 1 for any other rectangle, which the renderer scales.
int wholeScale(const PictureRect& placed);

// Which end of the window a renderer counts its rows from: GL from the
// bottom, SDL's software renderer from the top.
enum class RowOrigin { Top, Bottom };

// The sizes of one window as the renderer believes it to be and as the window
// system has really granted it; the two differ after a full-screen request
// that no window manager carried out.
struct OutputSizes {
    WindowSizePx believed;
    WindowSizePx granted;
};

// The picture letterboxed in the window that is really there, given in the
// coordinates of the one the renderer believes in: a renderer counting rows
// from the bottom of a taller window than it has would put it too high.
PictureRect placedPicture(const OutputSizes& output, RowOrigin rowOrigin);

}  // namespace lumepath
