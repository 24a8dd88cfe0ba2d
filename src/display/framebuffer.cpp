// Clipped pixels, rectangles, lines, circles and glyphs on the index picture.
#include "display/framebuffer.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "display/font.h"

namespace lumepath {
namespace {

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
using GlyphMasks = std::array<std::uint64_t, std::tuple_size_v<GlyphRows>>;

// Nearly all text is ASCII, so its glyphs are looked up in the font and
// expanded into masks once, on first use.
constexpr char32_t asciiCodePoints = 0x80;
using AsciiGlyphTable = std::array<GlyphMasks, asciiCodePoints>;

const AsciiGlyphTable& asciiGlyphTable() {
    static const AsciiGlyphTable table = [] {
        AsciiGlyphTable glyphs{};
        for (char32_t ascii = 0; ascii < asciiCodePoints; ++ascii) {
            const GlyphRows& rows = glyphFor(ascii);
            for (std::size_t y = 0; y < rows.size(); ++y) {
                glyphs[ascii][y] = glyphRowMasks[rows[y]];
            }
        }
        return glyphs;
    }();
    return table;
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

void Framebuffer::setPixel(std::int64_t x, std::int64_t y, std::uint8_t colour) {
    if (x < 0 || x >= screenWidthPx || y < 0 || y >= screenHeightPx) {
        return;
    }
    pixels_[static_cast<std::size_t>(y * screenWidthPx + x)] = colour;
    markRows(y, y);
}

void Framebuffer::fillRect(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                           std::uint8_t colour) {
    const std::int64_t left = std::max<std::int64_t>(std::min(x1, x2), 0);
    const std::int64_t right = std::min<std::int64_t>(std::max(x1, x2), screenWidthPx - 1);
    const std::int64_t top = std::max<std::int64_t>(std::min(y1, y2), 0);
    const std::int64_t bottom = std::min<std::int64_t>(std::max(y1, y2), screenHeightPx - 1);
    if (left <= right) {
        markRows(top, bottom);
    }
    for (std::int64_t y = top; y <= bottom && left <= right; ++y) {
        auto rowStart = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * screenWidthPx;
        std::fill(rowStart + left, rowStart + right + 1, colour);
    }
}

void Framebuffer::drawLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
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
    // does not, and the loops below need no bounds test.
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
    // The minor coordinate moves one way only, so the visited steps' rows lie
    // between those of the first and the last.
    const auto rowAt = [&](std::int64_t step) {
        if (!xMajor) {
            return majorStart + majorDirection * step;
        }
        const std::uint64_t stepNumerator =
            twiceRise * static_cast<std::uint64_t>(step) + minor.steps;
        return minorStart +
               minorDirection * static_cast<std::int64_t>(stepNumerator /
                                                          std::max<std::uint64_t>(twiceSteps, 1));
    };
    markRows(rowAt(first), rowAt(last));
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

void Framebuffer::drawCircle(std::int64_t centreX, std::int64_t centreY, std::int64_t radiusPx,
                             std::uint8_t colour) {
    if (centreX + radiusPx < 0 || centreX - radiusPx >= screenWidthPx || centreY + radiusPx < 0 ||
        centreY - radiusPx >= screenHeightPx) {
        return;
    }
    markRows(centreY - radiusPx, centreY + radiusPx);
    const bool inside = centreX - radiusPx >= 0 && centreX + radiusPx < screenWidthPx &&
                        centreY - radiusPx >= 0 && centreY + radiusPx < screenHeightPx;
    if (inside) {
        // Every point lies on the picture: no point needs its own test.
        traceCircle(radiusPx, [this, centreX, centreY, colour](std::int64_t dx, std::int64_t dy) {
            pixels_[static_cast<std::size_t>((centreY + dy) * screenWidthPx + centreX + dx)] =
                colour;
        });
    } else {
        traceCircle(radiusPx, [this, centreX, centreY, colour](std::int64_t dx, std::int64_t dy) {
            setPixel(centreX + dx, centreY + dy, colour);
        });
    }
}

void Framebuffer::drawTextRow(int topPx, const TextRowCells& cells, const ColumnSet& which) {
    // A glyph row becomes eight pixels at once: its mask of 0x00/0xFF bytes
    // keeps the ink colour where the row has ink. Text is most of the work of
    // a full redraw.
    constexpr std::size_t glyphWidthPx = sizeof(std::uint64_t);
    const AsciiGlyphTable& ascii = asciiGlyphTable();
    std::uint8_t* const rowStart = &pixels_[static_cast<std::size_t>(topPx) * screenWidthPx];
    const auto paint = [&](std::size_t column) {
        const TextCell& cell = cells[column];
        const std::uint64_t ink = 0x0101010101010101ULL * cell.colour;
        std::uint8_t* pixel = rowStart + column * glyphWidthPx;
        if (cell.codePoint < asciiCodePoints) {
            // Unrolled: counting the rows would otherwise cost about as much
            // as the stores.
#pragma GCC unroll 16
            for (const std::uint64_t mask : ascii[cell.codePoint]) {
                const std::uint64_t inked = mask & ink;
                std::memcpy(pixel, &inked, sizeof inked);
                pixel += screenWidthPx;
            }
        } else {
            for (const std::uint8_t bits : glyphFor(cell.codePoint)) {
                const std::uint64_t inked = glyphRowMasks[bits] & ink;
                std::memcpy(pixel, &inked, sizeof inked);
                pixel += screenWidthPx;
            }
        }
    };
    // The columns to paint, a word of the set at a time and lowest bit
    // first, so that the unpainted ones cost nothing.
    for (std::size_t word = 0; word < which.words.size(); ++word) {
        std::uint64_t columns = which.words[word];
        while (columns != 0) {
            paint(word * ColumnSet::wordBits + static_cast<std::size_t>(std::countr_zero(columns)));
            columns &= columns - 1;
        }
    }
}

void Framebuffer::scrollBandUp(int heightPx, int byPx) {
    const auto rowBytes = static_cast<std::size_t>(screenWidthPx);
    const auto band = static_cast<std::size_t>(heightPx);
    const auto by = std::min(static_cast<std::size_t>(byPx), band);
    std::copy(pixels_.begin() + static_cast<std::ptrdiff_t>(rowBytes * by),
              pixels_.begin() + static_cast<std::ptrdiff_t>(rowBytes * band), pixels_.begin());
    std::fill(pixels_.begin() + static_cast<std::ptrdiff_t>(rowBytes * (band - by)),
              pixels_.begin() + static_cast<std::ptrdiff_t>(rowBytes * band), 0);
}

RowSpan joinedRows(RowSpan a, RowSpan b) {
    if (a.rowCount <= 0) {
        return b;
    }
    if (b.rowCount <= 0) {
        return a;
    }
    const int first = std::min(a.firstRow, b.firstRow);
    const int end = std::max(a.firstRow + a.rowCount, b.firstRow + b.rowCount);
    return {first, end - first};
}

void Framebuffer::markRows(std::int64_t top, std::int64_t bottom) {
    const std::int64_t low = std::max<std::int64_t>(std::min(top, bottom), 0);
    const std::int64_t high = std::min<std::int64_t>(std::max(top, bottom), screenHeightPx - 1);
    if (low > high) {
        return;
    }
    if (changedFirst_ > changedLast_) {
        changedFirst_ = static_cast<int>(low);
        changedLast_ = static_cast<int>(high);
        return;
    }
    changedFirst_ = std::min(changedFirst_, static_cast<int>(low));
    changedLast_ = std::max(changedLast_, static_cast<int>(high));
}

RowSpan Framebuffer::takeDrawnRows() {
    const RowSpan taken = changedFirst_ <= changedLast_
                              ? RowSpan{changedFirst_, changedLast_ - changedFirst_ + 1}
                              : RowSpan{};
    changedFirst_ = screenHeightPx;
    changedLast_ = -1;
    return taken;
}

std::uint8_t Framebuffer::pixel(int x, int y) const {
    if (x < 0 || x >= screenWidthPx || y < 0 || y >= screenHeightPx) {
        return 0;
    }
    return pixels_[static_cast<std::size_t>(y * screenWidthPx + x)];
}

}  // namespace lumepath
