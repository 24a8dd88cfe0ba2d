// The display model: pixels, palette, text cursor, scrolling, clipped line
// and circle drawing. Nothing here knows about a window.
#include "display/screen.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/program_failure.h"
#include "core/utf8.h"
#include "display/font.h"

namespace lumepath {

namespace {

constexpr std::int32_t coordinateLimit = 1 << 30;

constexpr std::array<PaletteLevels, paletteSize> defaultPalette = {{
    {0, 0, 0},
    {0, 0, 42},
    {0, 42, 0},
    {0, 42, 42},
    {42, 0, 0},
    {42, 0, 42},
    {42, 21, 0},
    {42, 42, 42},
    {21, 21, 21},
    {21, 21, 63},
    {21, 63, 21},
    {21, 63, 63},
    {63, 21, 21},
    {63, 21, 63},
    {63, 63, 21},
    {63, 63, 63},
}};

// For each glyph row byte, eight bytes in memory order that are 0xFF where
// the row has ink (most significant bit leftmost).
constexpr std::array<std::uint64_t, 256> glyphRowMasks = [] {
    std::array<std::uint64_t, 256> masks{};
    for (unsigned bits = 0; bits < 256; ++bits) {
        std::uint64_t mask = 0;
        for (unsigned x = 0; x < 8; ++x) {
            if (bits & (0x80u >> x)) {
                const unsigned byteInMemory =
                    std::endian::native == std::endian::little ? x : 7 - x;
                mask |= std::uint64_t{0xFF} << (8 * byteInMemory);
            }
        }
        masks[bits] = mask;
    }
    return masks;
}();

// Drawing colours outside the palette are not an error: they draw in white.
std::uint8_t drawingColour(int colour) {
    return static_cast<std::uint8_t>(colour >= 0 && colour < paletteSize ? colour : palette::white);
}

// k * delta / steps rounded to the nearest integer, halves away from zero.
// |k * delta| stays below 2^62 because coordinates saturate at 2^30.
std::int64_t roundedStep(std::int64_t k, std::int64_t delta, std::int64_t steps) {
    const std::int64_t product = k * delta;
    std::int64_t quotient = product / steps;
    const std::int64_t remainder = product % steps;
    if (2 * std::llabs(remainder) >= steps) {
        quotient += product < 0 ? -1 : 1;
    }
    return quotient;
}

}  // namespace

PixelCoordinate::PixelCoordinate(int value)
    : value_(std::clamp<std::int32_t>(value, -coordinateLimit, coordinateLimit)) {}

PixelCoordinate::PixelCoordinate(float value) {
    if (std::isnan(value)) {
        value_ = -coordinateLimit;
        return;
    }
    // nearbyint follows the default rounding mode, which rounds halves to even.
    const double rounded = std::nearbyint(static_cast<double>(value));
    value_ = static_cast<std::int32_t>(std::clamp(rounded, static_cast<double>(-coordinateLimit),
                                                  static_cast<double>(coordinateLimit)));
}

std::uint8_t levelTo8Bit(int level) {
    return static_cast<std::uint8_t>((level * 255 * 2 + 63) / (63 * 2));
}

Screen::Screen() : palette_(defaultPalette) {}

void Screen::open() {
    pixels_.fill(0);
    palette_ = defaultPalette;
    textColour_ = palette::white;
    cursorRow_ = 1;
    cursorColumn_ = 1;
    open_ = true;
    ++pictureVersion_;
}

void Screen::close() {
    open_ = false;
}

void Screen::setPaletteEntry(int index, std::int32_t colour) {
    if (index < 0 || index >= paletteSize || colour < 0) {
        throw ProgramFailure{};
    }
    const int red = colour & 0xFF;
    const int green = (colour >> 8) & 0xFF;
    const int blue = colour >> 16;
    if (red > maxPaletteLevel || green > maxPaletteLevel || blue > maxPaletteLevel) {
        throw ProgramFailure{};
    }
    palette_[static_cast<std::size_t>(index)] = {static_cast<std::uint8_t>(red),
                                                 static_cast<std::uint8_t>(green),
                                                 static_cast<std::uint8_t>(blue)};
    ++pictureVersion_;
}

void Screen::setTextColour(int colour) {
    if (colour < 0 || colour >= paletteSize) {
        throw ProgramFailure{};
    }
    textColour_ = colour;
}

void Screen::moveCursor(int row, int column) {
    if (row < 1 || row > textRows || column < 1 || column > textColumns) {
        throw ProgramFailure{};
    }
    cursorRow_ = row;
    cursorColumn_ = column;
}

void Screen::clear() {
    pixels_.fill(0);
    cursorRow_ = 1;
    cursorColumn_ = 1;
    ++pictureVersion_;
}

void Screen::writeText(std::string_view text) {
    const std::u32string codePoints = decodeUtf8(text);
    const auto length = static_cast<std::ptrdiff_t>(codePoints.size());
    // A text that fits on one row is never split: it starts a fresh row
    // instead. Longer texts start at column 1 and run on.
    if (length > textColumns + 1 - cursorColumn_ && cursorColumn_ != 1) {
        newLine();
    }
    for (const char32_t codePoint : codePoints) {
        writeCodePoint(codePoint);
    }
}

void Screen::writeLine(std::string_view text) {
    writeText(text);
    newLine();
}

void Screen::writeCodePoint(char32_t codePoint) {
    if (cursorColumn_ > textColumns) {
        newLine();
    }
    const GlyphRows& glyph = glyphFor(codePoint);
    const int left = (cursorColumn_ - 1) * cellWidthPx;
    const int top = (cursorRow_ - 1) * cellHeightPx;
    // A glyph row becomes eight pixels at once: its byte selects a mask of
    // 0x00/0xFF bytes, and the ink colour fills the set ones. Text is most of
    // the work of a full redraw.
    const std::uint64_t ink = 0x0101010101010101ULL * static_cast<std::uint64_t>(textColour_);
    for (int y = 0; y < cellHeightPx; ++y) {
        std::uint8_t* row = &pixels_[static_cast<std::size_t>((top + y) * screenWidthPx + left)];
        const std::uint64_t cells = glyphRowMasks[glyph[static_cast<std::size_t>(y)]] & ink;
        std::memcpy(row, &cells, sizeof cells);
    }
    ++cursorColumn_;
    ++pictureVersion_;
}

void Screen::newLine() {
    cursorColumn_ = 1;
    if (cursorRow_ < textRows - 1) {
        ++cursorRow_;
        return;
    }
    // From row 29 or the never-scrolled row 30, the cursor lands on row 29.
    scrollUp();
    cursorRow_ = textRows - 1;
}

void Screen::scrollUp() {
    constexpr std::size_t rowBytes = static_cast<std::size_t>(screenWidthPx * cellHeightPx);
    constexpr std::size_t scrolledRows = textRows - 1;
    std::copy(pixels_.begin() + rowBytes, pixels_.begin() + rowBytes * scrolledRows,
              pixels_.begin());
    std::fill(pixels_.begin() + rowBytes * (scrolledRows - 1),
              pixels_.begin() + rowBytes * scrolledRows, 0);
    ++scrollCount_;
    ++pictureVersion_;
}

void Screen::plot(std::int64_t x, std::int64_t y, std::uint8_t colour) {
    if (x < 0 || x >= screenWidthPx || y < 0 || y >= screenHeightPx) {
        return;
    }
    pixels_[static_cast<std::size_t>(y * screenWidthPx + x)] = colour;
}

void Screen::drawLine(PixelCoordinate x1, PixelCoordinate y1, PixelCoordinate x2,
                      PixelCoordinate y2, int colour) {
    lineUnchecked(x1.value(), y1.value(), x2.value(), y2.value(), drawingColour(colour));
    ++pictureVersion_;
}

void Screen::lineUnchecked(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                           std::uint8_t colour) {
    const std::int64_t dx = x2 - x1;
    const std::int64_t dy = y2 - y1;
    const std::int64_t steps = std::max(std::llabs(dx), std::llabs(dy));
    if (steps == 0) {
        plot(x1, y1, colour);
        return;
    }
    // One pixel per step along the longer extent. Only the steps whose major
    // coordinate lies inside the picture are visited, so a line that starts
    // far outside costs no more than one that does not.
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t start = xMajor ? x1 : y1;
    const std::int64_t direction = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const std::int64_t extent = xMajor ? screenWidthPx : screenHeightPx;
    std::int64_t first = 0;
    std::int64_t last = steps;
    if (direction > 0) {
        first = std::max<std::int64_t>(first, -start);
        last = std::min<std::int64_t>(last, extent - 1 - start);
    } else {
        first = std::max<std::int64_t>(first, start - (extent - 1));
        last = std::min<std::int64_t>(last, start);
    }
    for (std::int64_t k = first; k <= last; ++k) {
        plot(x1 + roundedStep(k, dx, steps), y1 + roundedStep(k, dy, steps), colour);
    }
}

void Screen::drawBox(PixelCoordinate x1, PixelCoordinate y1, PixelCoordinate x2, PixelCoordinate y2,
                     int colour) {
    const std::uint8_t ink = drawingColour(colour);
    lineUnchecked(x1.value(), y2.value(), x2.value(), y2.value(), ink);
    lineUnchecked(x1.value(), y1.value(), x2.value(), y1.value(), ink);
    lineUnchecked(x2.value(), y1.value(), x2.value(), y2.value(), ink);
    lineUnchecked(x1.value(), y1.value(), x1.value(), y2.value(), ink);
    ++pictureVersion_;
}

void Screen::setPixel(PixelCoordinate x, PixelCoordinate y, int colour) {
    plot(x.value(), y.value(), drawingColour(colour));
    ++pictureVersion_;
}

void Screen::fillRect(PixelCoordinate x1, PixelCoordinate y1, PixelCoordinate x2,
                      PixelCoordinate y2, int colour) {
    const std::uint8_t ink = drawingColour(colour);
    const std::int32_t left = std::max(std::min(x1.value(), x2.value()), 0);
    const std::int32_t right = std::min(std::max(x1.value(), x2.value()), screenWidthPx - 1);
    const std::int32_t top = std::max(std::min(y1.value(), y2.value()), 0);
    const std::int32_t bottom = std::min(std::max(y1.value(), y2.value()), screenHeightPx - 1);
    for (std::int32_t y = top; y <= bottom && left <= right; ++y) {
        auto rowStart = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * screenWidthPx;
        std::fill(rowStart + left, rowStart + right + 1, ink);
    }
    ++pictureVersion_;
}

void Screen::drawCircle(PixelCoordinate x, PixelCoordinate y, float radius, int colour) {
    if (!(radius >= 0.0f)) {  // negative or not a number
        throw ProgramFailure{};
    }
    const double rounded = std::nearbyint(static_cast<double>(radius));
    if (rounded > std::numeric_limits<std::int16_t>::max()) {
        throw ProgramFailure{};
    }
    const auto radiusPx = static_cast<std::int64_t>(rounded);
    const std::int64_t centreX = x.value();
    const std::int64_t centreY = y.value();
    ++pictureVersion_;
    if (centreX + radiusPx < 0 || centreX - radiusPx >= screenWidthPx || centreY + radiusPx < 0 ||
        centreY - radiusPx >= screenHeightPx) {
        return;
    }
    const std::uint8_t ink = drawingColour(colour);
    // Midpoint circle, one octant computed and mirrored eight ways.
    std::int64_t offsetX = 0;
    std::int64_t offsetY = radiusPx;
    std::int64_t decision = 1 - radiusPx;
    while (offsetX <= offsetY) {
        plot(centreX + offsetX, centreY + offsetY, ink);
        plot(centreX - offsetX, centreY + offsetY, ink);
        plot(centreX + offsetX, centreY - offsetY, ink);
        plot(centreX - offsetX, centreY - offsetY, ink);
        plot(centreX + offsetY, centreY + offsetX, ink);
        plot(centreX - offsetY, centreY + offsetX, ink);
        plot(centreX + offsetY, centreY - offsetX, ink);
        plot(centreX - offsetY, centreY - offsetX, ink);
        ++offsetX;
        if (decision < 0) {
            decision += 2 * offsetX + 1;
        } else {
            --offsetY;
            decision += 2 * (offsetX - offsetY) + 1;
        }
    }
}

void Screen::ringBell() {
    ++bellCount_;
}

std::uint8_t Screen::pixel(int x, int y) const {
    if (x < 0 || x >= screenWidthPx || y < 0 || y >= screenHeightPx) {
        return 0;
    }
    return pixels_[static_cast<std::size_t>(y * screenWidthPx + x)];
}

}  // namespace lumepath
