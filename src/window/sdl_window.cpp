// The SDL2 window behind the Screen: opens and closes it, presents the
// 640 x 480 picture of palette indices, scaled up without smoothing, and
// keeps SDL's keyboard events, translated into key texts, for its host loop.
// While the program waits for a key nothing runs: the wait has no time limit
// unless the bell's tone is playing.
#include "window/sdl_window.h"

#include <SDL.h>

#include <cstdlib>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "display/argb_frame.h"
#include "display/changed_rows.h"
#include "display/scaled_rows.h"
#include "window/bell.h"
#include "window/end_signals.h"
#include "window/key_translation.h"
#include "window/renderer_choice.h"
#include "window/x11_wakeup_errors.h"
#include "window/x11_window_size.h"

namespace lumepath {
namespace {

constexpr char windowTitle[] = "LUMEPATH";

// The video drivers worth trying when nobody named one: every driver SDL has
// but those that show no window (offscreen, dummy, evdev), which SDL would
// otherwise fall back to in silence. Wayland needs its runtime folder to find a
// compositor; without one, trying it only makes libwayland complain.
std::string realVideoDrivers() {
    std::string drivers;
    for (int index = 0; index < SDL_GetNumVideoDrivers(); ++index) {
        const std::string_view name = SDL_GetVideoDriver(index);
        if (name == "offscreen" || name == "dummy" || name == "evdev") {
            continue;
        }
        if (name == "wayland" && std::getenv("XDG_RUNTIME_DIR") == nullptr) {
            continue;
        }
        drivers += drivers.empty() ? "" : ",";
        drivers += name;
    }
    return drivers;
}

}  // namespace

struct SdlWindow::Impl {
    bool sdlStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    RowOrigin rowOrigin = RowOrigin::Top;
    // SDL's software renderer scales on the processor: there the texture is
    // made at the picture's whole scale and filled already widened, and it is
    // made in the window surface's own format, so that presenting it is a
    // plain copy. A GPU scales for nothing and takes ARGB8888 everywhere.
    bool softwareRenderer = false;
    Uint32 textureFormat = SDL_PIXELFORMAT_ARGB8888;
    int textureScale = 1;
    EndSignals endSignals;
    Bell bell;

    // What the texture holds, to convert only the rows that changed since.
    ConvertedFrame converted;
    // SDL's idea of the window and the part of it that the window system
    // really gives it, measured whenever the size may have changed.
    OutputSizes outputSizes;

    bool endRequested = false;
    std::deque<std::string> keys;
    // Set by anything (a resize, an expose, full screen) that calls for
    // presenting again though the picture has not changed.
    bool presentAgain = true;
    FollowingText followingText = FollowingText::Accept;

    // Without a window there is no program to run: this is reported to the
    // person who started it, not taken to the file-name prompt.
    [[noreturn]] void failToOpen(const char* step) {
        const std::string reason = std::string(step) + ": " + SDL_GetError();
        release();
        throw WindowUnavailable(reason);
    }

    bool createRendererForWindow() {
        renderer = createRenderer(window);
        if (renderer == nullptr) {
            return false;
        }
        rowOrigin = rowOriginOf(renderer);
        softwareRenderer = scalesOnProcessor(renderer);
        textureFormat = SDL_PIXELFORMAT_ARGB8888;
        // Both layouts keep red, green and blue in the same bytes, so the
        // colour table serves either; the unused top byte of RGB888 is ignored.
        if (softwareRenderer && SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888) {
            textureFormat = SDL_PIXELFORMAT_RGB888;
        }
        return true;
    }

    bool createTexture() {
        converted.forget();
        texture = SDL_CreateTexture(renderer, textureFormat, SDL_TEXTUREACCESS_STREAMING,
                                    screenWidthPx * textureScale, screenHeightPx * textureScale);
        if (texture == nullptr) {
            return false;
        }
        // The scale-quality hint is read only when a texture is created; set
        // the mode on the texture as well so that pixels stay sharp squares.
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        // The picture is opaque: copying it costs less than blending it.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        return true;
    }

    void destroyTexture() {
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
            texture = nullptr;
        }
    }

    // A texture at the scale the picture is shown at, where the processor
    // scales; should one that large not be had, SDL scales the picture-sized one.
    void fitTextureScale(const PictureRect& placed) {
        const int wanted = softwareRenderer ? wholeScale(placed) : 1;
        if (wanted == textureScale) {
            return;
        }
        destroyTexture();
        textureScale = wanted;
        if (!createTexture() && textureScale != 1) {
            textureScale = 1;
            createTexture();
        }
    }

    // Converts the rows that changed since the last present straight into
    // the texture, widened to its scale.
    void uploadRows(const Screen& screen, RowSpan rows) {
        const PalettePixels colours = argbPalette(screen.palette());
        if (rows.rowCount == 0) {
            return;
        }
        const SDL_Rect area{0, rows.firstRow * textureScale, screenWidthPx * textureScale,
                            rows.rowCount * textureScale};
        void* pixels = nullptr;
        int pitchBytes = 0;
        if (SDL_LockTexture(texture, &area, &pixels, &pitchBytes) != 0) {
            converted.forget();
            return;
        }
        const auto pitchPx = static_cast<std::size_t>(pitchBytes) / sizeof(std::uint32_t);
        const std::size_t lockedPx =
            (static_cast<std::size_t>(area.h) - 1) * pitchPx + static_cast<std::size_t>(area.w);
        scaledPaletteRows(screen, colours, rows, textureScale,
                          std::span(static_cast<std::uint32_t*>(pixels), lockedPx), pitchPx);
        SDL_UnlockTexture(texture);
    }

    // SDL takes the size it asked for as granted. Without a window manager a
    // full-screen request changes nothing, yet SDL draws for the screen's
    // size; so the size is asked of the window system itself.
    void measureOutput() {
        outputSizes = measureOutputSizes(window, renderer);
        presentAgain = true;
    }

    void ring() {
        if (!bell.ring()) {
            SDL_FlashWindow(window, SDL_FLASH_BRIEFLY);
        }
    }

    // Rings the bells rung since the last present and shows the picture if
    // it changed since, or the window asks for it again.
    void presentIfNeeded(Screen& screen) {
        if (renderer == nullptr) {
            return;
        }
        const PictureRect placed = placedPicture(outputSizes, rowOrigin);
        fitTextureScale(placed);
        if (texture == nullptr) {
            return;
        }
        const ScreenChanges changes = takeChangesToPresent(converted, screen);
        for (int bell = 0; bell < changes.bells; ++bell) {
            ring();
        }
        if (changes.rows.rowCount == 0 && !presentAgain) {
            return;
        }
        uploadRows(screen, changes.rows);
        // The bars around the picture are drawn anew each time, since the
        // back buffer holds nothing defined after a present; a picture that
        // covers the whole window leaves no bars to draw.
        if (placed !=
            PictureRect{0, 0, outputSizes.believed.widthPx, outputSizes.believed.heightPx}) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
            SDL_RenderClear(renderer);
        }
        const SDL_Rect target{placed.xPx, placed.yPx, placed.widthPx, placed.heightPx};
        SDL_RenderCopy(renderer, texture, nullptr, &target);
        SDL_RenderPresent(renderer);
        presentAgain = false;
    }

    void toggleFullscreen() {
        const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
        SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        measureOutput();
    }

    void handleKeyDown(const SDL_KeyboardEvent& key) {
        // The modifiers come from the event itself: they are the state at the
        // moment of this key press, which SDL's global state is not once
        // several events wait in the queue.
        TranslatedKeyPress translated =
            translateKeyPress({key.keysym.scancode, key.keysym.sym, key.keysym.mod});
        followingText = translated.followingText;
        if (key.keysym.scancode == SDL_SCANCODE_F11) {
            if (key.repeat == 0) {
                toggleFullscreen();
            }
            return;
        }
        if (translated.keyText && !translated.keyText->empty()) {
            keys.push_back(std::move(*translated.keyText));
        }
    }

    void handleWindowEvent(const SDL_WindowEvent& windowEvent) {
        switch (windowEvent.event) {
            // A window manager may grant a new size without SDL passing it
            // on as a size change, but the window is exposed anew then.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
                measureOutput();
                break;
            case SDL_WINDOWEVENT_CLOSE:
                endRequested = true;
                break;
            default:
                break;
        }
    }

    void handleEvent(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:  // the last window closed, or one of the ending signals
                endRequested = true;
                break;
            case SDL_WINDOWEVENT:
                handleWindowEvent(event.window);
                break;
            case SDL_KEYDOWN:
                handleKeyDown(event.key);
                break;
            case SDL_TEXTINPUT:
                if (followingText == FollowingText::Accept) {
                    for (std::string& keyText : textKeys(event.text.text)) {
                        if (!keyText.empty()) {
                            keys.push_back(std::move(keyText));
                        }
                    }
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
                converted.forget();
                presentAgain = true;
                break;
            case SDL_RENDER_DEVICE_RESET:
                // The renderer lost its textures along with the device.
                destroyTexture();
                createTexture();
                presentAgain = true;
                break;
            default:
                break;
        }
    }

    void release() {
        endSignals.stop();
        bell.reset();
        destroyTexture();
        textureScale = 1;
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
            window = nullptr;
        }
        if (sdlStarted) {
            SDL_Quit();
            sdlStarted = false;
        }
        restoreX11ErrorHandler();
        presentAgain = true;
        followingText = FollowingText::Accept;
        keys.clear();
    }
};

SdlWindow::SdlWindow() : impl_(std::make_unique<Impl>()) {}

SdlWindow::~SdlWindow() {
    impl_->release();
}

void SdlWindow::show(Screen& screen) {
    Impl& impl = *impl_;
    if (impl.window != nullptr) {
        impl.presentAgain = true;
        impl.presentIfNeeded(screen);
        return;
    }
    SDL_SetHint(SDL_HINT_APP_NAME, windowTitle);
    // The ending signals are handled by EndSignals, whose wake-up cannot slip
    // in between SDL's look at the queue and its wait.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A planning tool sits idle for long stretches; let the desktop blank the
    // screen and keep its compositor as it is.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // SDL would otherwise put its software renderer's window surface into a
    // GL texture, bringing back the cost the software renderer is there to
    // avoid; X11's shared-memory images are cheaper.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A driver named by the user (SDL_VIDEODRIVER) or by a test is honoured;
    // otherwise only drivers that show a window are tried, so that without a
    // display the program says so instead of running unseen.
    const char* namedDriver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (namedDriver == nullptr || *namedDriver == '\0') {
        const std::string drivers = realVideoDrivers();
        if (drivers.empty()) {
            SDL_SetError("no video driver that shows a window");
            impl.failToOpen("cannot start the video system");
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }

    installX11ErrorHandler();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        impl.failToOpen("cannot start the video system");
    }
    impl.sdlStarted = true;
    impl.endRequested = false;

    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        usable = {0, 0, screenWidthPx, screenHeightPx};
    }
    const WindowSizePx size = defaultWindowSize({usable.w, usable.h});
    impl.window =
        SDL_CreateWindow(windowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.widthPx,
                         size.heightPx, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (impl.window == nullptr) {
        impl.failToOpen("cannot open the window");
    }
    ignoreWakeupsToWindow(impl.window);
    SDL_SetWindowMinimumSize(impl.window, minimumWindowSize().widthPx,
                             minimumWindowSize().heightPx);
    if (!impl.createRendererForWindow()) {
        impl.failToOpen("cannot draw into the window");
    }
    if (!impl.createTexture()) {
        impl.failToOpen("cannot create the picture texture");
    }
    if (!impl.endSignals.start()) {
        SDL_SetError("no pipe for the signal wake-up");
        impl.failToOpen("cannot watch for signals");
    }
    impl.measureOutput();
    SDL_StartTextInput();

    impl.presentIfNeeded(screen);
}

void SdlWindow::collectKeys(Screen& screen) {
    Impl& impl = *impl_;
    if (impl.window == nullptr) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
        impl.handleEvent(event);
    }
    impl.bell.closeOncePlayed();
    // Every key is drawn, but a picture that the next waiting key replaces
    // at once is not worth presenting.
    if (impl.keys.empty()) {
        impl.presentIfNeeded(screen);
    }
}

void SdlWindow::awaitInput(Screen& screen) {
    Impl& impl = *impl_;
    if (impl.window == nullptr) {
        return;
    }
    impl.presentIfNeeded(screen);
    // Always hand the wait an event to fill: SDL 2.26 can lose the next poll
    // after a wait without one. Only a playing bell sets a time limit, to
    // close the audio device once the tone is over.
    SDL_Event event;
    int got = 0;
    if (const std::optional<int> limitMs = impl.bell.waitLimitMs()) {
        got = SDL_WaitEventTimeout(&event, *limitMs);
    } else {
        got = SDL_WaitEvent(&event);
    }
    if (got == 1) {
        impl.handleEvent(event);
    }
    collectKeys(screen);
}

std::string SdlWindow::takeKey() {
    if (impl_->keys.empty()) {
        return {};
    }
    std::string key = std::move(impl_->keys.front());
    impl_->keys.pop_front();
    return key;
}

bool SdlWindow::keyWaiting() const {
    return !impl_->keys.empty();
}

bool SdlWindow::endRequested() const {
    return impl_->endRequested || impl_->endSignals.signalled();
}

int SdlWindow::endingSignal() const {
    return impl_->endSignals.receivedSignal();
}

void SdlWindow::bell() {
    Impl& impl = *impl_;
    if (impl.window == nullptr) {
        return;
    }
    impl.ring();
}

void SdlWindow::hide() {
    impl_->release();
}

std::uint32_t SdlWindow::windowId() const {
    return impl_->window != nullptr ? SDL_GetWindowID(impl_->window) : 0;
}

std::uint32_t SdlWindow::audioDeviceId() const {
    return impl_->bell.deviceId();
}

}  // namespace lumepath
