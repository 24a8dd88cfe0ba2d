// Clipped pixels, rectangles, lines, circles and glyphs on the index picture.
#include "display/framebuffer.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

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
    const std::int64_t steps = std::max(std::llabs(dx), std::llabs(dy));
    if (steps == 0) {
        setPixel(x1, y1, colour);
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
    // The minor coordinate moves one way only, so the visited steps' rows lie
    // between those of the first and the last.
    if (first <= last) {
        markRows(y1 + roundedStep(first, dy, steps), y1 + roundedStep(last, dy, steps));
    }
    for (std::int64_t k = first; k <= last; ++k) {
        setPixel(x1 + roundedStep(k, dx, steps), y1 + roundedStep(k, dy, steps), colour);
    }
}

void Framebuffer::drawCircle(std::int64_t centreX, std::int64_t centreY, std::int64_t radiusPx,
                             std::uint8_t colour) {
    if (centreX + radiusPx < 0 || centreX - radiusPx >= screenWidthPx || centreY + radiusPx < 0 ||
        centreY - radiusPx >= screenHeightPx) {
        return;
    }
    markRows(centreY - radiusPx, centreY + radiusPx);
    // Midpoint circle, one octant computed and mirrored eight ways.
    std::int64_t offsetX = 0;
    std::int64_t offsetY = radiusPx;
    std::int64_t decision = 1 - radiusPx;
    while (offsetX <= offsetY) {
        setPixel(centreX + offsetX, centreY + offsetY, colour);
        setPixel(centreX - offsetX, centreY + offsetY, colour);
        setPixel(centreX + offsetX, centreY - offsetY, colour);
        setPixel(centreX - offsetX, centreY - offsetY, colour);
        setPixel(centreX + offsetY, centreY + offsetX, colour);
        setPixel(centreX - offsetY, centreY + offsetX, colour);
        setPixel(centreX + offsetY, centreY - offsetX, colour);
        setPixel(centreX - offsetY, centreY - offsetX, colour);
        ++offsetX;
        if (decision < 0) {
            decision += 2 * offsetX + 1;
        } else {
            --offsetY;
            decision += 2 * (offsetX - offsetY) + 1;
        }
    }
}

void Framebuffer::drawGlyph(int leftPx, int topPx, const GlyphRows& glyph, std::uint8_t colour) {
    // A glyph row becomes eight pixels at once: its byte selects a mask of
    // 0x00/0xFF bytes, and the ink colour fills the set ones. Text is most of
    // the work of a full redraw.
    const std::uint64_t ink = 0x0101010101010101ULL * colour;
    markRows(topPx, topPx + static_cast<int>(glyph.size()) - 1);
    for (std::size_t y = 0; y < glyph.size(); ++y) {
        std::uint8_t* row = &pixels_[(static_cast<std::size_t>(topPx) + y) * screenWidthPx +
                                     static_cast<std::size_t>(leftPx)];
        const std::uint64_t cells = glyphRowMasks[glyph[y]] & ink;
        std::memcpy(row, &cells, sizeof cells);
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
    markRows(0, heightPx - 1);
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

RowSpan Framebuffer::takeChangedRows() {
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
