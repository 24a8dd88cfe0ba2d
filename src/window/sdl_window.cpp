// The SDL2 window's life: SDL started and the window opened with the
// program's hints, its events handed to the presenting and the input, the
// wait for the next one, and all of it closed again. While the program waits
// for a key nothing runs: the wait has no time limit unless the bell's tone
// is playing.
#include "window/sdl_window.h"

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "window/bell.h"
#include "window/end_signals.h"
#include "window/window_input.h"
#include "window/window_presenter.h"
#include "window/x11_wakeup_errors.h"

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
    WindowPresenter presenter;
    WindowInput input;
    EndSignals endSignals;
    Bell bell;

    // Without a window there is no program to run: this is reported to the
    // person who started it, not taken to the file-name prompt.
    [[noreturn]] void failToOpen(const char* step) {
        const std::string reason = std::string(step) + ": " + SDL_GetError();
        release();
        throw WindowUnavailable(reason);
    }

    void toggleFullscreen() {
        const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
        SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        presenter.measureOutput();
    }

    void handleEvent(const SDL_Event& event) {
        presenter.handleEvent(event);
        input.handleEvent(event);
        if (input.takeFullScreenSwitch()) {
            toggleFullscreen();
        }
    }

    void ring() {
        if (!bell.ring()) {
            SDL_FlashWindow(window, SDL_FLASH_BRIEFLY);
        }
    }

    void release() {
        endSignals.stop();
        bell.reset();
        presenter.close();
        if (window != nullptr) {
            SDL_DestroyWindow(window);
            window = nullptr;
        }
        if (sdlStarted) {
            SDL_Quit();
            sdlStarted = false;
        }
        restoreX11ErrorHandler();
        input.reset();
    }
};

SdlWindow::SdlWindow() : impl_(std::make_unique<Impl>()) {}

SdlWindow::~SdlWindow() {
    impl_->release();
}

void SdlWindow::show(Screen& screen) {
    Impl& impl = *impl_;
    if (impl.window != nullptr) {
        impl.presenter.measureOutput();
        present(screen);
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
    impl.input.reset();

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
    if (const char* failedStep = impl.presenter.open(impl.window)) {
        impl.failToOpen(failedStep);
    }
    if (!impl.endSignals.start()) {
        SDL_SetError("no pipe for the signal wake-up");
        impl.failToOpen("cannot watch for signals");
    }
    impl.presenter.measureOutput();
    SDL_StartTextInput();

    present(screen);
}

void SdlWindow::collectKeys() {
    Impl& impl = *impl_;
    if (impl.window == nullptr) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
        impl.handleEvent(event);
    }
    impl.bell.closeOncePlayed();
}

void SdlWindow::present(Screen& screen) {
    Impl& impl = *impl_;
    if (impl.window == nullptr) {
        return;
    }
    for (int bells = impl.presenter.present(screen); bells > 0; --bells) {
        impl.ring();
    }
}

void SdlWindow::awaitInput() {
    Impl& impl = *impl_;
    if (impl.window == nullptr) {
        return;
    }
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
    collectKeys();
}

std::string SdlWindow::takeKey() {
    return impl_->input.takeKey();
}

bool SdlWindow::keyWaiting() const {
    return impl_->input.keyWaiting();
}

bool SdlWindow::endRequested() const {
    return impl_->input.endRequested() || impl_->endSignals.signalled();
}

int SdlWindow::endingSignal() const {
    return impl_->endSignals.receivedSignal();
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
