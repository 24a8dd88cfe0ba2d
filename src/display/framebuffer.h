// The picture as data: 640 x 480 palette indices and the primitives that draw
// into them. Every primitive clips for itself, with wide integer arithmetic,
// so that far-off coordinates neither fail nor overflow.
#pragma once

#include <array>
#include <cstdint>

#include "display/text_grid.h"

namespace lumepath {

inline constexpr int screenWidthPx = 640;
inline constexpr int screenHeightPx = 480;

// Rows [firstRow, firstRow + rowCount) of the 640 x 480 picture.
struct RowSpan {
    int firstRow = 0;
    int rowCount = 0;
    bool operator==(const RowSpan&) const = default;
};

// The one span from the first row of either to the last (either may be empty).
RowSpan joinedRows(RowSpan a, RowSpan b);

class Framebuffer {
  public:
    using Pixels = std::array<std::uint8_t, screenWidthPx * screenHeightPx>;

    void fill(std::uint8_t colour) {
        pixels_.fill(colour);
        markRows(0, screenHeightPx - 1);
    }
    void setPixel(std::int64_t x, std::int64_t y, std::uint8_t colour);
    // Both corners included, in either order.
    void fillRect(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                  std::uint8_t colour);
    void drawLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                  std::uint8_t colour);
    void drawCircle(std::int64_t centreX, std::int64_t centreY, std::int64_t radiusPx,
                    std::uint8_t colour);
    // The cells of one text row whose bits are set in which, each an 8 x 16
    // glyph in its cell's colour with the rest 0; the row's top pixel row is
    // topPx, which must leave the whole row on the picture. Text is painted
    // later than it is written, so these two leave the drawn rows alone: the
    // writer of the text notes its rows.
    void drawTextRow(int topPx, const TextRowCells& cells, const ColumnSet& which);
    // Pixel rows [0, heightPx) move up by byPx rows; the rows that come free
    // at the bottom of that band turn 0.
    void scrollBandUp(int heightPx, int byPx);

    std::uint8_t pixel(int x, int y) const;  // 0 outside the picture
    const Pixels& pixels() const { return pixels_; }

    // The rows the drawing primitives drew on since the last take, as one
    // span from the first to the last of them (none: rowCount 0), so that a
    // presenter converts only those without keeping a copy of the picture to
    // compare with. A new picture counts as drawn all over.
    RowSpan takeDrawnRows();

  private:
    // Widens the changed span by pixel rows [top, bottom], clipped to the picture.
    void markRows(std::int64_t top, std::int64_t bottom);

    Pixels pixels_{};
    int changedFirst_ = 0;
    int changedLast_ = screenHeightPx - 1;  // below changedFirst_ when nothing changed
};

}  // namespace lumepath
