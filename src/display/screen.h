// The display surface: a 640 x 480 picture of palette indices (the
// framebuffer) and beside it the 30 x 80 grid of the text written on it, with
// the text cursor and the palette. Pure C++ with no window in it: a host (the
// SDL window, the page, the replay tool, a test) reads it after each key it
// has given the program, and shows it or not.
//
// Text goes into the grid at once and into the pixels only when they are next
// needed (a drawing call, a read of the picture), so a listing that scrolls
// thousands of rows moves cells, not the picture, for each row.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/palette.h"
#include "display/framebuffer.h"
#include "display/text_grid.h"

namespace lumepath {

inline constexpr int cellWidthPx = 8;
inline constexpr int cellHeightPx = 16;
inline constexpr int paletteSize = 16;
inline constexpr int maxPaletteLevel = 63;

// A pixel coordinate handed to a drawing call. Integers are taken as they are;
// floats are rounded to the nearest integer, halves to even, so that a point
// worked out exactly halfway lands the same way every time. Far-off values saturate at +-2^30 so
// that clipping arithmetic never overflows; a NaN lands far outside the picture and draws nothing.
class PixelCoordinate {
  public:
    PixelCoordinate(
        int value);  // NOLINT(google-explicit-constructor): call sites read as plain numbers
    PixelCoordinate(float value);  // NOLINT(google-explicit-constructor)
    std::int32_t value() const { return value_; }

  private:
    std::int32_t value_;
};

struct PaletteLevels {
    std::uint8_t red = 0;  // each 0 to 63
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const PaletteLevels&) const = default;
};

// The 6-bit level shown on an 8-bit channel: round(L * 255 / 63).
std::uint8_t levelTo8Bit(int level);

// What a host has to show since it last took the changes: the picture's
// rows drawn on (a palette change counts as every row), as one span, and the
// bells rung. A host that presents converts those rows and rings those bells.
struct ScreenChanges {
    RowSpan rows;  // rowCount 0: no pixel changed
    int bells = 0;
    bool operator==(const ScreenChanges&) const = default;
};

class Screen {
  public:
    using Pixels = Framebuffer::Pixels;

    Screen();

    // Bad arguments raise ProgramFailure and leave the picture as it was;
    // drawing colours outside the palette draw in white.
    void open();
    void setPaletteEntry(int index, std::int32_t colour);  // colour = 65536*blue + 256*green + red
    void setTextColour(int colour);
    void moveCursor(int row, int column);
    void clear();
    void writeText(std::string_view text);  // UTF-8; one code point per cell
    void writeText(std::u32string_view codePoints);
    void writeLine(std::string_view text);
    void drawLine(PixelCoordinate x1, PixelCoordinate y1, PixelCoordinate x2, PixelCoordinate y2,
                  int colour);
    void drawBox(PixelCoordinate x1, PixelCoordinate y1, PixelCoordinate x2, PixelCoordinate y2,
                 int colour);
    // One pixel, and a solid rectangle between two corners (both included, in
    // either order). Both clip to the picture like the lines.
    void setPixel(PixelCoordinate x, PixelCoordinate y, int colour);
    void fillRect(PixelCoordinate x1, PixelCoordinate y1, PixelCoordinate x2, PixelCoordinate y2,
                  int colour);
    void drawCircle(PixelCoordinate x, PixelCoordinate y, float radius, int colour);
    void close();
    // Counted only: the host rings them when it next takes the changes.
    void ringBell();

    // Cursor to column 1 of the next row; from row 29 or 30 rows 1-29 scroll
    // up and the cursor lands on row 29.
    void newLine();

    // Read-only views for the host and for tests. The picture views paint
    // the text written since the last look first.
    std::uint8_t pixel(int x, int y) const;  // 0 outside the picture
    const Pixels& pixels() const;
    const Framebuffer& framebuffer() const;
    const TextGrid& text() const { return text_; }
    PaletteLevels paletteEntry(int index) const { return palette_.at(index); }
    const std::array<PaletteLevels, paletteSize>& palette() const { return palette_; }
    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }
    int textColour() const { return textColour_; }
    bool isOpen() const { return open_; }
    // How many times the scroll region has moved up; lets the line input keep
    // track of its own rows when echo scrolls them.
    std::uint64_t scrollCount() const { return scrollCount_; }

    // What changed since the host last took it, handed over once: the next
    // take reports only what came after.
    ScreenChanges takeChanges();

  private:
    void writeCodePoint(char32_t codePoint);
    // A new row first when a text of length cells would be split but fits on
    // a row of its own.
    void startRowFor(std::size_t length);
    void scrollUp();
    // Widens the span of rows the host has not taken yet.
    void noteChanged(RowSpan rows);
    void noteTextRowChanged(int row);
    // Brings the pixels up to date with the grid: the scrolls since the last
    // time as one move, then the cells written since.
    void paintText() const;

    // The pixels are a picture of the grid kept up to date on demand, which
    // a read of the picture may do; so they change in const views too. The
    // rows a host has to take are noted when the text is written, so that
    // painting it later changes nothing the host sees.
    mutable Framebuffer frame_;
    mutable TextGrid text_;
    mutable int unpaintedScrolls_ = 0;
    std::array<PaletteLevels, paletteSize> palette_{};
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    int textColour_ = palette::white;
    bool open_ = false;
    std::uint64_t scrollCount_ = 0;
    RowSpan untakenRows_;
    int untakenBells_ = 0;
};

}  // namespace lumepath
