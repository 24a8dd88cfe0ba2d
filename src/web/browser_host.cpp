// The page side of the Screen: the frame goes to the page as palette indices
// and the 16 palette entries, key texts come from the page's queue, and the
// wait for a key suspends the program (Asyncify) until the page has one.
#include "web/browser_host.h"

#include <emscripten.h>

#include <array>
#include <string>

namespace lumepath {
namespace {

// A key text is one UTF-8 character (at most four bytes) or NUL and a scan code.
constexpr int keyTextCapacity = 8;

constexpr int paletteChannels = 3;

// The page's side of these calls is web/page.mjs, reached through Module.page.

EM_JS(void, pagePresent,
      (const std::uint8_t* indices, int pixelCount, const std::uint8_t* rgb, int rgbCount), {
          Module.page.present(HEAPU8.subarray(indices, indices + pixelCount),
                              HEAPU8.subarray(rgb, rgb + rgbCount));
      });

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

void BrowserHost::show(const Screen& screen) {
    presentedVersion_.reset();
    presentIfChanged(screen);
}

// Nothing is presented here: the page shows a frame only once the program
// yields to the browser, which it does in awaitInput, so drawing here would be
// work nobody sees.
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

void BrowserHost::hide() {
    presentedVersion_.reset();
}

void BrowserHost::presentIfChanged(const Screen& screen) {
    if (presentedVersion_ == screen.pictureVersion()) {
        return;
    }
    std::array<std::uint8_t, paletteSize * paletteChannels> rgb{};
    for (int index = 0; index < paletteSize; ++index) {
        const PaletteLevels levels = screen.paletteEntry(index);
        rgb[index * paletteChannels] = levelTo8Bit(levels.red);
        rgb[index * paletteChannels + 1] = levelTo8Bit(levels.green);
        rgb[index * paletteChannels + 2] = levelTo8Bit(levels.blue);
    }
    pagePresent(screen.pixels().data(), static_cast<int>(screen.pixels().size()), rgb.data(),
                static_cast<int>(rgb.size()));
    presentedVersion_ = screen.pictureVersion();
}

}  // namespace lumepath
