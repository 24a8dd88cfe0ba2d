// The page side of the Screen: the frame goes to the page as the RGBA pixels
// of its canvas, and the bell to its audio.
#include "browser/browser_host.h"

#include <emscripten.h>

#include <span>

#include "display/argb_frame.h"

namespace lumepath {
namespace {

// The page's side of these calls is page/page.mjs, reached through Module.page.

// The view is made afresh on each call: a memory growth replaces HEAPU8's buffer.
EM_JS(void, pagePresent, (const std::uint32_t* rgbaPixels, int byteCount),
      { Module.page.present(new Uint8ClampedArray(HEAPU8.buffer, rgbaPixels, byteCount)); });

EM_JS(void, pageBell, (), { Module.page.bell(); });

}  // namespace

void BrowserHost::presentIfChanged(Screen& screen) {
    const ScreenChanges changes = screen.takeChanges();
    for (int bell = 0; bell < changes.bells; ++bell) {
        pageBell();
    }
    if (changes.rows.rowCount == 0) {
        return;
    }
    paletteFrame(screen, rgbaPalette(screen.palette()),
                 std::span<std::uint32_t, screenWidthPx * screenHeightPx>(rgbaPixels_));
    pagePresent(rgbaPixels_.data(), static_cast<int>(rgbaPixels_.size() * sizeof(std::uint32_t)));
}

}  // namespace lumepath
