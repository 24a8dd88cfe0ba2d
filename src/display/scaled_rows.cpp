// Conversion of picture rows with whole-number widening.
#include "display/scaled_rows.h"

#include <algorithm>

namespace lumepath {
namespace {

// One picture row, each pixel repeated Scale times; a fixed scale lets the
// compiler unroll the inner repetition.
template <int Scale>
void widenRow(const std::uint8_t* indices, const std::array<std::uint32_t, paletteSize>& colours,
              std::uint32_t* out) {
    for (int x = 0; x < screenWidthPx; ++x) {
        // The mask keeps a stray index inside the table; drawing never stores one.
        const std::uint32_t colour = colours[indices[x] & 0x0Fu];
        for (int repeat = 0; repeat < Scale; ++repeat) {
            *out++ = colour;
        }
    }
}

// Turns the run-time scale into one of four compiled widths. The default case stands for 4, which
// holds only because the caller has already clamped scale to 1 to 4. out must have room for
// screenWidthPx * scale pixels.
void widenRow(int scale, const std::uint8_t* indices,
              const std::array<std::uint32_t, paletteSize>& colours, std::uint32_t* out) {
    switch (scale) {
        case 1:
            widenRow<1>(indices, colours, out);
            break;
        case 2:
            widenRow<2>(indices, colours, out);
            break;
        case 3:
            widenRow<3>(indices, colours, out);
            break;
        default:
            widenRow<4>(indices, colours, out);
            break;
    }
}

}  // namespace

void scaledPaletteRows(const Screen& screen, const std::array<std::uint32_t, paletteSize>& colours,
                       RowSpan rows, int scale, std::span<std::uint32_t> target,
                       std::size_t pitchPx) {
    scale = std::clamp(scale, 1, maxWholeScale);
    // A span that leaves the picture is refused whole, not clipped. Turning away a rowCount of 0
    // here also keeps targetRows - 1 below from wrapping round as an unsigned number.
    if (rows.rowCount <= 0 || rows.firstRow < 0 || rows.firstRow + rows.rowCount > screenHeightPx) {
        return;
    }
    const std::size_t targetWidthPx = static_cast<std::size_t>(screenWidthPx) * scale;
    const std::size_t targetRows = static_cast<std::size_t>(rows.rowCount) * scale;
    // The last row needs only its own pixels, not a full pitch. Two picture rows at scale 2 with a
    // pitch of 1300 need 3 * 1300 + 1280 = 5180 pixels.
    if (pitchPx < targetWidthPx || target.size() < (targetRows - 1) * pitchPx + targetWidthPx) {
        return;
    }
    for (int row = 0; row < rows.rowCount; ++row) {
        const std::uint8_t* indices =
            &screen.pixels()[static_cast<std::size_t>(rows.firstRow + row) * screenWidthPx];
        const std::size_t firstTargetRow = static_cast<std::size_t>(row) * scale;
        const std::span<std::uint32_t> first =
            target.subspan(firstTargetRow * pitchPx, targetWidthPx);
        widenRow(scale, indices, colours, first.data());
        // Only the first target row is converted; the others are copies of it. At scale 3, row 2
        // of the span is converted into target row 6 and copied to 7 and 8. Pixels between the
        // width and the pitch stay untouched.
        for (int repeat = 1; repeat < scale; ++repeat) {
            std::copy(first.begin(), first.end(),
                      target.subspan((firstTargetRow + repeat) * pitchPx).begin());
        }
    }
}

}  // namespace lumepath
