// The display model: pixels, palette, text cursor, scrolling, clipped line
// and circle drawing, and the key queue. Nothing here knows about a window.
#include "display/screen.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/program_end.h"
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

// A glyph as eight-pixel masks, one per row.
using GlyphMasks = std::array<std::uint64_t, cellHeightPx>;

GlyphMasks glyphMasks(const GlyphRows& glyph) {
    GlyphMasks masks{};
    for (std::size_t y = 0; y < masks.size(); ++y) {
        masks[y] = glyphRowMasks[glyph[y]];
    }
    return masks;
}

// Nearly all text is ASCII, so its glyphs are expanded once, on first use.
constexpr char32_t asciiCodePoints = 0x80;
using AsciiGlyphTable = std::array<GlyphMasks, asciiCodePoints>;

const AsciiGlyphTable& asciiGlyphTable() {
    static const AsciiGlyphTable table = [] {
        AsciiGlyphTable glyphs{};
        for (char32_t ascii = 0; ascii < asciiCodePoints; ++ascii) {
            glyphs[ascii] = glyphMasks(glyphFor(ascii));
        }
        return glyphs;
    }();
    return table;
}

// A glyph into the cell whose top left pixel is cell. A glyph row becomes
// eight pixels at once: its mask of 0x00/0xFF bytes keeps the ink colour
// where the row has ink. Text is most of the work of a full redraw.
void paintGlyph(std::uint8_t* cell, const GlyphMasks& glyph, std::uint64_t ink) {
    std::uint8_t* row = cell;
    for (const std::uint64_t mask : glyph) {
        const std::uint64_t cells = mask & ink;
        std::memcpy(row, &cells, sizeof cells);
        row += screenWidthPx;
    }
}

// The ink colour in all eight bytes.
std::uint64_t inkBytes(int colour) {
    return 0x0101010101010101ULL * static_cast<std::uint64_t>(colour);
}

// Drawing colours outside the palette are not an error: they draw in white.
std::uint8_t drawingColour(int colour) {
    return static_cast<std::uint8_t>(colour >= 0 && colour < paletteSize ? colour : palette::white);
}

std::uint64_t ceilingQuotient(std::uint64_t numerator, std::uint64_t denominator) {
    return numerator / denominator + (numerator % denominator != 0 ? 1 : 0);
}

// A line steps one pixel at a time along its longer extent; after k of its
// `steps` steps the shorter one has moved k * rise / steps, rounded to the
// nearest pixel with halves away from the start, which is
// floor((2 k rise + steps) / (2 steps)). That offset never falls as k grows,
// so the steps that keep it within bounds form one range, found by solving
// the inequalities once instead of testing every pixel. Coordinates saturate
// at 2^30, so steps and rise stay within 2^31 and every product below stays
// under 2^64 in unsigned arithmetic.
struct MinorAxis {
    std::uint64_t steps;
    std::uint64_t rise;  // 0 to steps

    // The first step whose offset reaches offset.
    std::int64_t firstStepReaching(std::int64_t offset) const {
        if (offset <= 0) {
            return 0;
        }
        if (static_cast<std::uint64_t>(offset) > rise) {
            return static_cast<std::int64_t>(steps) + 1;
        }
        return static_cast<std::int64_t>(
            ceilingQuotient(steps * (2 * static_cast<std::uint64_t>(offset) - 1), 2 * rise));
    }

    // The last step whose offset is still at most offset.
    std::int64_t lastStepWithin(std::int64_t offset) const {
        if (offset < 0) {
            return -1;
        }
        if (static_cast<std::uint64_t>(offset) >= rise) {
            return static_cast<std::int64_t>(steps);
        }
        return static_cast<std::int64_t>(ceilingQuotient(
                   steps * (2 * static_cast<std::uint64_t>(offset) + 1), 2 * rise)) -
               1;
    }
};

// Midpoint circle, one octant computed and mirrored eight ways: hands each
// point's offset from the centre to point.
template <typename Point>
void traceCircle(std::int64_t radiusPx, const Point& point) {
    std::int64_t offsetX = 0;
    std::int64_t offsetY = radiusPx;
    std::int64_t decision = 1 - radiusPx;
    while (offsetX <= offsetY) {
        point(offsetX, offsetY);
        point(-offsetX, offsetY);
        point(offsetX, -offsetY);
        point(-offsetX, -offsetY);
        point(offsetY, offsetX);
        point(-offsetY, offsetX);
        point(offsetY, -offsetX);
        point(-offsetY, -offsetX);
        ++offsetX;
        if (decision < 0) {
            decision += 2 * offsetX + 1;
        } else {
            --offsetY;
            decision += 2 * (offsetX - offsetY) + 1;
        }
    }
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

Screen::Screen(ScreenHost* host) : host_(host), palette_(defaultPalette) {}

void Screen::open() {
    pixels_.fill(0);
    palette_ = defaultPalette;
    textColour_ = palette::white;
    cursorRow_ = 1;
    cursorColumn_ = 1;
    open_ = true;
    ++pictureVersion_;
    if (host_) {
        host_->show(*this);
    }
}

void Screen::close() {
    if (host_ && open_) {
        host_->hide();
    }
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
    // Nearly every text the program writes is plain ASCII, one code point per
    // byte; only the others are decoded, which costs an allocation.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char byte) {
        return static_cast<unsigned char>(byte) < 0x80;
    });
    const std::u32string codePoints = ascii ? std::u32string() : decodeUtf8(text);
    const auto length = static_cast<std::ptrdiff_t>(ascii ? text.size() : codePoints.size());
    // A text that fits on one row is never split: it starts a fresh row
    // instead. Longer texts start at column 1 and run on.
    if (length > textColumns + 1 - cursorColumn_ && cursorColumn_ != 1) {
        newLine();
    }
    if (ascii) {
        writeAscii(text);
        return;
    }
    for (const char32_t codePoint : codePoints) {
        writeCodePoint(codePoint);
    }
}

void Screen::writeLine(std::string_view text) {
    writeText(text);
    newLine();
}

void Screen::writeAscii(std::string_view text) {
    const AsciiGlyphTable& glyphs = asciiGlyphTable();
    const std::uint64_t ink = inkBytes(textColour_);
    while (!text.empty()) {
        if (cursorColumn_ > textColumns) {
            newLine();
        }
        // The stretch that fits on the cursor's row, one cell after another.
        const std::size_t room = static_cast<std::size_t>(textColumns + 1 - cursorColumn_);
        const std::string_view stretch = text.substr(0, room);
        const int left = (cursorColumn_ - 1) * cellWidthPx;
        const int top = (cursorRow_ - 1) * cellHeightPx;
        std::uint8_t* cell = &pixels_[static_cast<std::size_t>(top * screenWidthPx + left)];
        for (const char byte : stretch) {
            paintGlyph(cell, glyphs[static_cast<unsigned char>(byte)], ink);
            cell += cellWidthPx;
        }
        cursorColumn_ += static_cast<int>(stretch.size());
        ++pictureVersion_;
        text.remove_prefix(stretch.size());
    }
}

void Screen::writeCodePoint(char32_t codePoint) {
    if (cursorColumn_ > textColumns) {
        newLine();
    }
    const int left = (cursorColumn_ - 1) * cellWidthPx;
    const int top = (cursorRow_ - 1) * cellHeightPx;
    paintGlyph(&pixels_[static_cast<std::size_t>(top * screenWidthPx + left)],
               glyphMasks(glyphFor(codePoint)), inkBytes(textColour_));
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
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t majorStart = xMajor ? x1 : y1;
    const std::int64_t minorStart = xMajor ? y1 : x1;
    const std::int64_t majorDelta = xMajor ? dx : dy;
    const std::int64_t minorDelta = xMajor ? dy : dx;
    const std::int64_t majorExtent = xMajor ? screenWidthPx : screenHeightPx;
    const std::int64_t minorExtent = xMajor ? screenHeightPx : screenWidthPx;
    const std::int64_t majorDirection = majorDelta < 0 ? -1 : 1;
    const std::int64_t minorDirection = minorDelta < 0 ? -1 : 1;
    const MinorAxis minor{static_cast<std::uint64_t>(std::llabs(majorDelta)),
                          static_cast<std::uint64_t>(std::llabs(minorDelta))};

    // Only the steps that land inside the picture along both axes are
    // visited, so a line that starts far outside costs no more than one that
    // does not, and the loop below needs no bounds test.
    const auto lastStep = static_cast<std::int64_t>(minor.steps);
    std::int64_t first = 0;
    std::int64_t last = lastStep;
    if (majorDirection > 0) {
        first = std::max(first, -majorStart);
        last = std::min(last, majorExtent - 1 - majorStart);
    } else {
        first = std::max(first, majorStart - (majorExtent - 1));
        last = std::min(last, majorStart);
    }
    const std::int64_t leastOffset =
        minorDirection > 0 ? -minorStart : minorStart - (minorExtent - 1);
    const std::int64_t greatestOffset =
        minorDirection > 0 ? minorExtent - 1 - minorStart : minorStart;
    first = std::max(first, minor.firstStepReaching(leastOffset));
    last = std::min(last, minor.lastStepWithin(greatestOffset));
    if (first > last) {
        return;
    }

    // Bresenham's error term, started at the first visible step with one
    // division: the offset is the quotient, the error the remainder.
    const std::uint64_t twiceSteps = 2 * minor.steps;
    const std::uint64_t twiceRise = 2 * minor.rise;
    const std::uint64_t numerator = twiceRise * static_cast<std::uint64_t>(first) + minor.steps;
    const auto offset =
        static_cast<std::int64_t>(numerator / std::max<std::uint64_t>(twiceSteps, 1));
    std::uint64_t error = numerator % std::max<std::uint64_t>(twiceSteps, 1);

    const std::int64_t majorAt = majorStart + majorDirection * first;
    const std::int64_t minorAt = minorStart + minorDirection * offset;
    const std::int64_t x = xMajor ? majorAt : minorAt;
    const std::int64_t y = xMajor ? minorAt : majorAt;
    const std::ptrdiff_t majorStride = xMajor ? majorDirection : majorDirection * screenWidthPx;
    const std::ptrdiff_t minorStride = xMajor ? minorDirection * screenWidthPx : minorDirection;
    std::uint8_t* pixel = &pixels_[static_cast<std::size_t>(y * screenWidthPx + x)];
    if (xMajor && 4 * minor.rise <= minor.steps) {
        // A shallow line is a few long runs along a picture row, each filled
        // at once. The first run's length takes a division; every later one
        // starts with an error below twiceRise and so is either
        // twiceSteps / twiceRise steps long or one more, whichever brings the
        // error up to twiceSteps first.
        const std::uint64_t shortRun =
            twiceRise > 0 ? twiceSteps / twiceRise : static_cast<std::uint64_t>(last - first + 1);
        std::int64_t run = static_cast<std::int64_t>(
            twiceRise > 0 ? ceilingQuotient(twiceSteps - error, twiceRise) : shortRun);
        for (std::int64_t k = first;;) {
            run = std::min(run, last - k + 1);
            std::memset(majorDirection > 0 ? pixel : pixel - (run - 1), colour,
                        static_cast<std::size_t>(run));
            k += run;
            if (k > last) {
                return;
            }
            pixel += majorStride * run + minorStride;
            error += static_cast<std::uint64_t>(run) * twiceRise - twiceSteps;
            run = static_cast<std::int64_t>(shortRun +
                                            (error + shortRun * twiceRise < twiceSteps ? 1 : 0));
        }
    }
    for (std::int64_t k = first;; ++k) {
        *pixel = colour;
        if (k == last) {
            break;
        }
        pixel += majorStride;
        error += twiceRise;
        if (error >= twiceSteps) {
            error -= twiceSteps;
            pixel += minorStride;
        }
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
    const bool inside = centreX - radiusPx >= 0 && centreX + radiusPx < screenWidthPx &&
                        centreY - radiusPx >= 0 && centreY + radiusPx < screenHeightPx;
    if (inside) {
        // Every point lies on the picture: no point needs its own test.
        traceCircle(radiusPx, [this, centreX, centreY, ink](std::int64_t dx, std::int64_t dy) {
            pixels_[static_cast<std::size_t>((centreY + dy) * screenWidthPx + centreX + dx)] = ink;
        });
    } else {
        traceCircle(radiusPx, [this, centreX, centreY, ink](std::int64_t dx, std::int64_t dy) {
            plot(centreX + dx, centreY + dy, ink);
        });
    }
}

std::string Screen::pollKey() {
    if (host_) {
        host_->collectKeys(*this);
    }
    if (keys_.empty()) {
        return {};
    }
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

std::string Screen::waitForKey() {
    for (;;) {
        if (host_ && host_->endRequested()) {
            throw ProgramEnd{};
        }
        std::string key = pollKey();
        if (!key.empty()) {
            return key;
        }
        if (!host_) {
            throw ProgramEnd{};  // headless: the scripted keys have run out
        }
        host_->awaitInput(*this);
    }
}

void Screen::ringBell() {
    ++bellCount_;
    if (host_) {
        host_->bell();
    }
}

void Screen::queueKey(std::string keyText) {
    if (!keyText.empty()) {
        keys_.push_back(std::move(keyText));
    }
}

std::uint8_t Screen::pixel(int x, int y) const {
    if (x < 0 || x >= screenWidthPx || y < 0 || y >= screenHeightPx) {
        return 0;
    }
    return pixels_[static_cast<std::size_t>(y * screenWidthPx + x)];
}

}  // namespace lumepath
