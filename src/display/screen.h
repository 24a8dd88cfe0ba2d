// The display surface: a 640 x 480 picture of palette indices that is also a
// 30 x 80 grid of text cells, plus the queue of key presses. Pure C++ with no
// window in it; a ScreenHost (the SDL window, or nothing in tests) shows the
// picture and feeds the key queue from the edge.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "core/palette.h"

namespace lumepath {

inline constexpr int screenWidthPx = 640;
inline constexpr int screenHeightPx = 480;
inline constexpr int textRows = 30;
inline constexpr int textColumns = 80;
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

class Screen;

// What shows the Screen to a person and brings key presses to it. The Screen
// calls it; it never calls into the program.
class ScreenHost {
  public:
    virtual ~ScreenHost() = default;
    virtual void show(const Screen& screen) = 0;  // open: make the picture visible
    // Without waiting: move key presses that have arrived into the key queue
    // and present the picture if it changed since it was last presented.
    virtual void collectKeys(Screen& screen) = 0;
    // Present if needed, then sleep until something arrives (a key, a window
    // event, a request to end). Spurious wake-ups are allowed.
    virtual void awaitInput(Screen& screen) = 0;
    // True once the user has asked the program to end (window closed, SIGINT, SIGTERM).
    virtual bool endRequested() const = 0;
    virtual void bell() = 0;
    virtual void hide() = 0;  // close: give the display back
};

class Screen {
  public:
    using Pixels = std::array<std::uint8_t, screenWidthPx * screenHeightPx>;

    // Without a host the Screen is headless: nothing is shown, keys come only
    // from queueKey, and waiting on an empty queue ends the program.
    explicit Screen(ScreenHost* host = nullptr);

    // Bad arguments raise ProgramFailure and leave the picture as it was;
    // drawing colours outside the palette draw in white.
    void open();
    void setPaletteEntry(int index, std::int32_t colour);  // colour = 65536*blue + 256*green + red
    void setTextColour(int colour);
    void moveCursor(int row, int column);
    void clear();
    void writeText(std::string_view text);  // UTF-8; one code point per cell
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
    std::string pollKey();  // never waits; empty text when no key is waiting
    void close();

    // For the key loops: the oldest key, sleeping on the host while none is
    // waiting. Raises ProgramEnd when the host asks to end, or, headless, when
    // the scripted keys have run out.
    std::string waitForKey();
    void ringBell();
    void queueKey(std::string keyText);
    bool keyWaiting() const { return !keys_.empty(); }

    // Cursor to column 1 of the next row; from row 29 or 30 rows 1-29 scroll
    // up and the cursor lands on row 29.
    void newLine();

    // Read-only views for the host and for tests.
    std::uint8_t pixel(int x, int y) const;  // 0 outside the picture
    const Pixels& pixels() const { return pixels_; }
    PaletteLevels paletteEntry(int index) const { return palette_.at(index); }
    const std::array<PaletteLevels, paletteSize>& palette() const { return palette_; }
    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }
    int textColour() const { return textColour_; }
    bool isOpen() const { return open_; }
    // Bumped by every change of a pixel or palette entry, so a presenter can
    // tell whether the picture changed.
    std::uint64_t pictureVersion() const { return pictureVersion_; }
    // How many times the scroll region has moved up; lets the line input keep
    // track of its own rows when echo scrolls them.
    std::uint64_t scrollCount() const { return scrollCount_; }
    std::uint64_t bellCount() const { return bellCount_; }

  private:
    void writeCodePoint(char32_t codePoint);
    void writeAscii(std::string_view text);
    void scrollUp();
    void plot(std::int64_t x, std::int64_t y, std::uint8_t colour);
    void lineUnchecked(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                       std::uint8_t colour);

    ScreenHost* host_;
    Pixels pixels_{};
    std::array<PaletteLevels, paletteSize> palette_{};
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    int textColour_ = palette::white;
    bool open_ = false;
    std::deque<std::string> keys_;
    std::uint64_t pictureVersion_ = 0;
    std::uint64_t scrollCount_ = 0;
    std::uint64_t bellCount_ = 0;
};

}  // namespace lumepath
