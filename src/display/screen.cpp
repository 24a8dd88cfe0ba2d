// The display model: pixels, palette, text cursor, scrolling, clipped line
// and circle drawing. Nothing here knows about a window.
#include "display/screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "core/program_failure.h"
#include "core/utf8.h"

namespace lumepath {

namespace {

// Keeps a 640 x 480 indexed picture and a text grid in step while painting text as late as
// possible. Writing changes the grid, the cursor and the untaken rows at once; the pixels follow
// in paintText, which drawing calls and picture reads run first. Drawing then goes to the
// framebuffer, whose drawn rows are moved into the same untaken span. A host empties that span,
// together with the bell count, through takeChanges.
constexpr std::int32_t coordinateLimit = 1 << 30;

// Levels run from 0 to 63 per channel; through levelTo8Bit, 21, 42 and 63 become 85, 170 and 255.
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

// Drawing colours outside the palette are not an error: they draw in white.
std::uint8_t drawingColour(int colour) {
    return static_cast<std::uint8_t>(colour >= 0 && colour < paletteSize ? colour : palette::white);
}

}  // namespace

// Two clamped values can still lie 2^31 apart, one more than 32 bits hold, so the drawing
// primitives take 64-bit coordinates.
PixelCoordinate::PixelCoordinate(int value)
    : value_(std::clamp<std::int32_t>(value, -coordinateLimit, coordinateLimit)) {}

PixelCoordinate::PixelCoordinate(float value) {
    // NaN has to go first: it compares false with both limits, so the clamp would pass it on to an
    // undefined integer conversion.
    if (std::isnan(value)) {
        value_ = -coordinateLimit;
        return;
    }
    // nearbyint follows the default rounding mode, which rounds halves to even.
    const double rounded = std::nearbyint(static_cast<double>(value));
    // Clamping happens while the value is still a double, because converting an out-of-range one
    // to an integer is undefined; infinities end at the limits.
    value_ = static_cast<std::int32_t>(std::clamp(rounded, static_cast<double>(-coordinateLimit),
                                                  static_cast<double>(coordinateLimit)));
}

std::uint8_t levelTo8Bit(int level) {
    // Adding half the divisor turns truncating division into rounding: level 32 gives (16320 + 63)
    // / 126 = 130, for an exact 129.52.
    return static_cast<std::uint8_t>((level * 255 * 2 + 63) / (63 * 2));
}

// The new picture counts as drawn all over.
Screen::Screen() : palette_(defaultPalette), untakenRows_(frame_.takeDrawnRows()) {}

void Screen::open() {
    frame_.fill(0);
    text_.clear();
    // Scrolls still owed to the pixels belong to text that has just been wiped, so the count goes
    // with it.
    unpaintedScrolls_ = 0;
    palette_ = defaultPalette;
    textColour_ = palette::white;
    cursorRow_ = 1;
    cursorColumn_ = 1;
    open_ = true;
    noteChanged(frame_.takeDrawnRows());
}

// The picture, the grid and the untaken changes stay readable after closing.
void Screen::close() {
    open_ = false;
}

void Screen::setPaletteEntry(int index, std::int32_t colour) {
    if (index < 0 || index >= paletteSize || colour < 0) {
        throw ProgramFailure(FailureReason::BadScreenArgument, "no such palette entry or colour");
    }
    const int red = colour & 0xFF;
    const int green = (colour >> 8) & 0xFF;
    // Blue is left unmasked so that stray high bits fail the range check: 0x01000000 gives blue
    // 256 and is refused.
    const int blue = colour >> 16;
    if (red > maxPaletteLevel || green > maxPaletteLevel || blue > maxPaletteLevel) {
        throw ProgramFailure(FailureReason::BadScreenArgument, "a colour level past the palette's");
    }
    palette_[static_cast<std::size_t>(index)] = {static_cast<std::uint8_t>(red),
                                                 static_cast<std::uint8_t>(green),
                                                 static_cast<std::uint8_t>(blue)};
    // The indices stay, but every pixel of this colour now looks different.
    noteChanged({0, screenHeightPx});
}

// Affects text written from now on; each cell keeps the colour it was written with.
void Screen::setTextColour(int colour) {
    if (colour < 0 || colour >= paletteSize) {
        throw ProgramFailure(FailureReason::BadScreenArgument, "no such text colour");
    }
    textColour_ = colour;
}

void Screen::moveCursor(int row, int column) {
    // Column 81, where the cursor rests after filling a row, is refused here, so a position read
    // back from cursorColumn cannot always be restored.
    if (row < 1 || row > textRows || column < 1 || column > textColumns) {
        throw ProgramFailure(FailureReason::BadScreenArgument, "a cursor position off the screen");
    }
    cursorRow_ = row;
    cursorColumn_ = column;
}

// Unlike open, this keeps the palette and the text colour.
void Screen::clear() {
    frame_.fill(0);
    text_.clear();
    unpaintedScrolls_ = 0;
    cursorRow_ = 1;
    cursorColumn_ = 1;
    noteChanged(frame_.takeDrawnRows());
}

void Screen::writeText(std::string_view text) {
    // Nearly every text the program writes is plain ASCII, one code point per
    // byte, which goes into the grid as it is; only the others are decoded,
    // which costs an allocation.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char byte) {
        // Where char is signed, bytes from 0x80 up are negative and would pass as ASCII without
        // the cast.
        return static_cast<unsigned char>(byte) < 0x80;
    });
    if (!ascii) {
        writeText(decodeUtf8(text));
        return;
    }
    startRowFor(text.size());
    const auto colour = static_cast<std::uint8_t>(textColour_);
    while (!text.empty()) {
        // Wrapping waits for the next character: 100 characters from column 1 fill one row, leave
        // the cursor at column 81, then wrap and end at column 21.
        if (cursorColumn_ > textColumns) {
            newLine();
        }
        // The stretch that fits on the cursor's row.
        const auto room = static_cast<std::size_t>(textColumns + 1 - cursorColumn_);
        const std::string_view stretch = text.substr(0, room);
        text_.putAscii(cursorRow_, cursorColumn_, stretch, colour);
        noteTextRowChanged(cursorRow_);
        cursorColumn_ += static_cast<int>(stretch.size());
        text.remove_prefix(stretch.size());
    }
}

void Screen::writeText(std::u32string_view codePoints) {
    startRowFor(codePoints.size());
    for (const char32_t codePoint : codePoints) {
        writeCodePoint(codePoint);
    }
}

// At column 72 nine cells are left, so a text of ten moves to a new row while one of nine stays.
// At column 81 the room is 0, and an empty text still moves nothing.
void Screen::startRowFor(std::size_t length) {
    // A text that fits on one row is never split: it starts a fresh row
    // instead. Longer texts start at column 1 and run on.
    if (static_cast<std::ptrdiff_t>(length) > textColumns + 1 - cursorColumn_ &&
        cursorColumn_ != 1) {
        newLine();
    }
}

void Screen::writeLine(std::string_view text) {
    writeText(text);
    // After exactly 80 cells the wrap is still pending, so this ends the full row without adding a
    // blank one.
    newLine();
}

void Screen::writeCodePoint(char32_t codePoint) {
    if (cursorColumn_ > textColumns) {
        newLine();
    }
    // The glyph is looked up only when the cell is painted: most of a long
    // listing scrolls away before that.
    text_.put(cursorRow_, cursorColumn_, {codePoint, static_cast<std::uint8_t>(textColour_)});
    // Must follow the possible newLine above, which changes the row being written.
    noteTextRowChanged(cursorRow_);
    ++cursorColumn_;
}

void Screen::newLine() {
    cursorColumn_ = 1;
    // Rows 1 to 28 simply step down; row 30 is reached through moveCursor alone.
    if (cursorRow_ < textRows - 1) {
        ++cursorRow_;
        return;
    }
    // From row 29 or the never-scrolled row 30, the cursor lands on row 29.
    scrollUp();
    cursorRow_ = textRows - 1;
}

// Only the grid moves now. The count tells paintText how far the pixels lag, and pixel rows 0 to
// 463 are noted at once because the host will see them differ.
void Screen::scrollUp() {
    text_.scrollUp();
    ++unpaintedScrolls_;
    ++scrollCount_;
    noteChanged({0, scrolledTextRows * cellHeightPx});
}

void Screen::noteChanged(RowSpan rows) {
    // One span also covers the rows between: text on rows 1 and 30 gives {0, 480}.
    untakenRows_ = joinedRows(untakenRows_, rows);
}

void Screen::noteTextRowChanged(int row) {
    noteChanged({(row - 1) * cellHeightPx, cellHeightPx});
}

void Screen::paintText() const {
    if (unpaintedScrolls_ > 0) {
        // The band moves before cells are painted, since the grid already holds them at their
        // scrolled places. Capping at 29 rows keeps the move within the band: 1000 scrolls move it
        // 464 pixel rows, which blanks it.
        frame_.scrollBandUp(scrolledTextRows * cellHeightPx,
                            std::min(unpaintedScrolls_, scrolledTextRows) * cellHeightPx);
        unpaintedScrolls_ = 0;
    }
    if (!text_.anyUnpainted()) {
        return;
    }
    for (int row = 1; row <= textRows; ++row) {
        const auto& unpainted = text_.unpainted(row);
        if (unpainted.any()) {
            frame_.drawTextRow((row - 1) * cellHeightPx, text_.cells(row), unpainted);
        }
    }
    // Cells left marked would be painted again next time, over anything drawn on them since.
    text_.markAllPainted();
}

void Screen::drawLine(PixelCoordinate x1, PixelCoordinate y1, PixelCoordinate x2,
                      PixelCoordinate y2, int colour) {
    // Pending text and scrolls come first, so that the line lies over earlier text and is not
    // carried up by a scroll that preceded it.
    paintText();
    frame_.drawLine(x1.value(), y1.value(), x2.value(), y2.value(), drawingColour(colour));
    noteChanged(frame_.takeDrawnRows());
}

void Screen::drawBox(PixelCoordinate x1, PixelCoordinate y1, PixelCoordinate x2, PixelCoordinate y2,
                     int colour) {
    paintText();
    const std::uint8_t ink = drawingColour(colour);
    frame_.drawLine(x1.value(), y2.value(), x2.value(), y2.value(), ink);
    frame_.drawLine(x1.value(), y1.value(), x2.value(), y1.value(), ink);
    frame_.drawLine(x2.value(), y1.value(), x2.value(), y2.value(), ink);
    frame_.drawLine(x1.value(), y1.value(), x1.value(), y2.value(), ink);
    noteChanged(frame_.takeDrawnRows());
}

void Screen::setPixel(PixelCoordinate x, PixelCoordinate y, int colour) {
    paintText();
    frame_.setPixel(x.value(), y.value(), drawingColour(colour));
    noteChanged(frame_.takeDrawnRows());
}

void Screen::fillRect(PixelCoordinate x1, PixelCoordinate y1, PixelCoordinate x2,
                      PixelCoordinate y2, int colour) {
    paintText();
    frame_.fillRect(x1.value(), y1.value(), x2.value(), y2.value(), drawingColour(colour));
    noteChanged(frame_.takeDrawnRows());
}

void Screen::drawCircle(PixelCoordinate x, PixelCoordinate y, float radius, int colour) {
    if (!(radius >= 0.0f)) {  // negative or not a number
        throw ProgramFailure(FailureReason::BadScreenArgument, "a negative circle radius");
    }
    const double rounded = std::nearbyint(static_cast<double>(radius));
    // Checked after rounding and before the integer conversion: 32767.5 rounds to 32768 and is
    // refused, as is infinity.
    if (rounded > std::numeric_limits<std::int16_t>::max()) {
        throw ProgramFailure(FailureReason::BadScreenArgument, "a circle radius past 16 bits");
    }
    const auto radiusPx = static_cast<std::int64_t>(rounded);
    const std::int64_t centreX = x.value();
    const std::int64_t centreY = y.value();
    // Painting waits until the radius has passed its checks, so a refused call leaves the pixels
    // untouched.
    paintText();
    frame_.drawCircle(centreX, centreY, radiusPx, drawingColour(colour));
    noteChanged(frame_.takeDrawnRows());
}

void Screen::ringBell() {
    ++untakenBells_;
}

std::uint8_t Screen::pixel(int x, int y) const {
    paintText();
    return frame_.pixel(x, y);
}

// The reference is to the live picture, but text written later shows in it only after another call
// that paints.
const Screen::Pixels& Screen::pixels() const {
    paintText();
    return frame_.pixels();
}

ScreenChanges Screen::takeChanges() {
    // Reading and resetting go together, so no change is reported twice.
    return {std::exchange(untakenRows_, RowSpan{}), std::exchange(untakenBells_, 0)};
}

const Framebuffer& Screen::framebuffer() const {
    paintText();
    return frame_;
}

}  // namespace lumepath
