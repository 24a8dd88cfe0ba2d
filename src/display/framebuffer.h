// The picture as data: 640 x 480 palette indices and the primitives that draw
// into them. Every primitive clips for itself, with wide integer arithmetic,
// so that far-off coordinates neither fail nor overflow.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "display/text_grid.h"

namespace lumepath {

inline constexpr int screenWidthPx = 640;
inline constexpr int screenHeightPx = 480;

class Framebuffer {
  public:
    using Pixels = std::array<std::uint8_t, screenWidthPx * screenHeightPx>;

    void fill(std::uint8_t colour) { pixels_.fill(colour); }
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
    // topPx, which must leave the whole row on the picture.
    void drawTextRow(int topPx, const TextRowCells& cells, const std::bitset<textColumns>& which);
    // Pixel rows [0, heightPx) move up by byPx rows; the rows that come free
    // at the bottom of that band turn 0.
    void scrollBandUp(int heightPx, int byPx);

    std::uint8_t pixel(int x, int y) const;  // 0 outside the picture
    const Pixels& pixels() const { return pixels_; }

  private:
    Pixels pixels_{};
};

}  // namespace lumepath
