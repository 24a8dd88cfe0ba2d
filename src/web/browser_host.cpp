// The page side of the Screen: the frame goes to the page as the RGBA pixels
// of its canvas, key texts come from the page's queue, and the wait for a key
// suspends the program (Asyncify) until the page has one.
#include "web/browser_host.h"

#include <emscripten.h>

#include <array>
#include <span>
#include <string>

#include "display/argb_frame.h"

namespace lumepath {
namespace {

// A key text is one UTF-8 character (at most four bytes) or NUL and a scan code.
constexpr int keyTextCapacity = 8;

// The page's side of these calls is web/page.mjs, reached through Module.page.

// The view is made afresh on each call: a memory growth replaces HEAPU8's buffer.
EM_JS(void, pagePresent, (const std::uint32_t* rgbaPixels, int byteCount),
      { Module.page.present(new Uint8ClampedArray(HEAPU8.buffer, rgbaPixels, byteCount)); });

// Copies the oldest key text of the page's queue into buffer and returns its
// length in bytes, or -1 when the queue is empty.
EM_JS(int, pageTakeKey, (char* buffer, int capacity), {
    const bytes = Module.page.takeKey();
    if (!bytes) {
        return -1;
    }
    const length = Math.min(bytes.length, capacity);
    HEAPU8.set(bytes.subarray(0, length), buffer);
    return length;
});

// Resolves once the page's queue holds a key; the folder is written back to
// the browser's storage first if the program changed it.
EM_ASYNC_JS(void, pageAwaitKey, (), { await Module.page.awaitKey(); });

EM_JS(void, pageBell, (), { Module.page.bell(); });

}  // namespace

// Nothing is drawn here or in collectKeys: the page shows a frame only once
// the program yields to the browser, which it does in awaitInput, so drawing
// earlier would be work nobody sees.
void BrowserHost::show(const Screen&) {
    presentedVersion_.reset();
}

void BrowserHost::collectKeys(Screen& screen) {
    std::array<char, keyTextCapacity> buffer{};
    for (;;) {
        const int length = pageTakeKey(buffer.data(), keyTextCapacity);
        if (length < 0) {
            return;
        }
        screen.queueKey(std::string(buffer.data(), static_cast<std::size_t>(length)));
    }
}

void BrowserHost::awaitInput(Screen& screen) {
    presentIfChanged(screen);
    pageAwaitKey();
    collectKeys(screen);
}

void BrowserHost::bell() {
    pageBell();
}

// The canvas keeps the last picture, and the next open goes through show().
void BrowserHost::hide() {}

void BrowserHost::presentIfChanged(const Screen& screen) {
    if (presentedVersion_ == screen.pictureVersion()) {
        return;
    }
    paletteFrame(screen, rgbaPalette(screen.palette()),
                 std::span<std::uint32_t, screenWidthPx * screenHeightPx>(rgbaPixels_));
    pagePresent(rgbaPixels_.data(), static_cast<int>(rgbaPixels_.size() * sizeof(std::uint32_t)));
    presentedVersion_ = screen.pictureVersion();
}

}  // namespace lumepath
