// The page side of the Screen: the rows that changed go to the page as the
// RGBA pixels of its canvas, and the bell to its audio.
#include "browser/browser_host.h"

#include <emscripten.h>

#include <span>

#include "browser/high_contrast.h"
#include "display/argb_frame.h"
#include "display/scaled_rows.h"

namespace lumepath {
namespace {

// The page's side of these calls is page/page.mjs, reached through Module.page.

// Rows firstRow to firstRow + rowCount of the canvas, their pixels from
// rgbaPixels on. The view is made afresh on each call: a memory growth
// replaces HEAPU8's buffer.
EM_JS(void, pagePresent, (int firstRow, int rowCount, const std::uint32_t* rgbaPixels), {
    Module.page.present(firstRow, rowCount,
                        new Uint8ClampedArray(HEAPU8.buffer, rgbaPixels, rowCount * 640 * 4));
});

EM_JS(void, pageBell, (), { Module.page.bell(); });

}  // namespace

void BrowserHost::present(Screen& screen) {
    const ScreenChanges changes = screen.takeChanges();
    for (int bell = 0; bell < changes.bells; ++bell) {
        pageBell();
    }
    hand(screen, changes.rows);
}

void BrowserHost::setHighContrast(const Screen& screen, bool on) {
    highContrast_ = on;
    hand(screen, RowSpan{0, screenHeightPx});
}

void BrowserHost::hand(const Screen& screen, RowSpan rows) {
    if (rows.rowCount == 0) {
        return;
    }
    const std::span<std::uint32_t> changed =
        std::span(rgbaPixels_)
            .subspan(static_cast<std::size_t>(rows.firstRow) * screenWidthPx,
                     static_cast<std::size_t>(rows.rowCount) * screenWidthPx);
    scaledPaletteRows(
        screen,
        rgbaPalette(highContrast_ ? highContrastLevels(screen.palette()) : screen.palette()), rows,
        1, changed, screenWidthPx);
    pagePresent(rows.firstRow, rows.rowCount, changed.data());
}

}  // namespace lumepath
