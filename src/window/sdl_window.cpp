// The SDL2 window behind the Screen: presents the 640 x 480 picture of palette
// indices, scaled up without smoothing, and feeds SDL's keyboard events,
// translated into key texts, to the key queue.
#include "window/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/argb_frame.h"
#include "window/key_translation.h"

namespace lumepath {
namespace {

constexpr char windowTitle[] = "LUMEPATH";

// The idle wait wakes up this often even when nothing arrives, so that a
// request to end that slipped past the wake-up (a signal during the wait) is
// still seen soon.
constexpr int idleWaitMs = 500;

constexpr int bellSampleRateHz = 48000;
constexpr int bellDurationMs = 80;
constexpr int bellFrequencyHz = 880;
constexpr int bellFadeMs = 5;  // softens the clicks at both ends of the tone
constexpr std::int16_t bellAmplitude = 6000;
// A larger buffer means fewer wake-ups of SDL's audio thread while the program
// idles, at the price of a few tens of milliseconds before the bell sounds.
constexpr Uint16 audioBufferSamples = 2048;

constexpr int pictureBytesPerRow = screenWidthPx * static_cast<int>(sizeof(std::uint32_t));

WindowSizePx minimumWindowSize() {
    return {screenWidthPx, screenHeightPx};
}

std::vector<std::int16_t> makeBellTone() {
    const int sampleCount = bellSampleRateHz * bellDurationMs / 1000;
    const int fadeSamples = bellSampleRateHz * bellFadeMs / 1000;
    const int halfPeriodSamples = bellSampleRateHz / (2 * bellFrequencyHz);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(sampleCount));
    for (int i = 0; i < sampleCount; ++i) {
        const int distanceFromEdge = std::min(i, sampleCount - 1 - i);
        const double envelope = std::min(1.0, static_cast<double>(distanceFromEdge) / fadeSamples);
        const int sign = (i / halfPeriodSamples) % 2 == 0 ? 1 : -1;
        samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(sign * envelope * bellAmplitude);
    }
    return samples;
}

}  // namespace

WindowSizePx defaultWindowSize(WindowSizePx usableDesktop) {
    const int multiple = std::max(1, std::min(usableDesktop.widthPx / screenWidthPx,
                                              usableDesktop.heightPx / screenHeightPx));
    return {screenWidthPx * multiple, screenHeightPx * multiple};
}

struct SdlWindow::Impl {
    bool sdlStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_AudioDeviceID audioDevice = 0;
    std::vector<std::int16_t> bellTone;
    std::array<std::uint32_t, screenWidthPx * screenHeightPx> argbPixels{};

    bool endRequested = false;
    bool presentNeeded = true;
    std::optional<std::uint64_t> presentedVersion;
    FollowingText followingText = FollowingText::Accept;

    // Without a window there is no program to run: this is reported to the
    // person who started it, not taken to the file-name prompt.
    [[noreturn]] void failToOpen(const char* step) {
        const std::string reason = std::string(step) + ": " + SDL_GetError();
        release();
        throw WindowUnavailable(reason);
    }

    bool createTexture() {
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    screenWidthPx, screenHeightPx);
        if (texture == nullptr) {
            return false;
        }
        // The scale-quality hint is read only when a texture is created; set
        // the mode on the texture as well so that pixels stay sharp squares.
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        return true;
    }

    // Whole multiples only once the window holds at least twice the picture:
    // below that, integer scaling would leave the 640 x 480 picture small in a
    // mostly black window, so the picture is stretched to fit instead, with
    // nearest sampling.
    void chooseScaling() {
        int outputWidthPx = 0;
        int outputHeightPx = 0;
        SDL_GetRendererOutputSize(renderer, &outputWidthPx, &outputHeightPx);
        const bool wholeMultiples =
            outputWidthPx >= 2 * screenWidthPx && outputHeightPx >= 2 * screenHeightPx;
        SDL_RenderSetIntegerScale(renderer, wholeMultiples ? SDL_TRUE : SDL_FALSE);
        presentNeeded = true;
    }

    void openAudio() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return;  // no sound: the bell flashes the window instead
        }
        SDL_AudioSpec wanted{};
        wanted.freq = bellSampleRateHz;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = audioBufferSamples;
        // Without allowed changes SDL converts to whatever the device takes.
        audioDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (audioDevice == 0) {
            return;
        }
        bellTone = makeBellTone();
        SDL_PauseAudioDevice(audioDevice, 0);
    }

    void present(const Screen& screen) {
        if (texture == nullptr) {
            return;
        }
        argbFrame(screen, argbPixels);
        SDL_UpdateTexture(texture, nullptr, argbPixels.data(), pictureBytesPerRow);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        presentedVersion = screen.pictureVersion();
        presentNeeded = false;
    }

    void presentIfNeeded(const Screen& screen) {
        if (presentNeeded || presentedVersion != screen.pictureVersion()) {
            present(screen);
        }
    }

    void toggleFullscreen() {
        const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
        SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        presentNeeded = true;
    }

    void handleKeyDown(const SDL_KeyboardEvent& key, Screen& screen) {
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
        if (translated.keyText) {
            screen.queueKey(std::move(*translated.keyText));
        }
    }

    void handleWindowEvent(const SDL_WindowEvent& windowEvent) {
        switch (windowEvent.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                chooseScaling();
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
                presentNeeded = true;
                break;
            case SDL_WINDOWEVENT_CLOSE:
                endRequested = true;
                break;
            default:
                break;
        }
    }

    void handleEvent(const SDL_Event& event, Screen& screen) {
        switch (event.type) {
            case SDL_QUIT:  // the last window closed, or SIGINT / SIGTERM
                endRequested = true;
                break;
            case SDL_WINDOWEVENT:
                handleWindowEvent(event.window);
                break;
            case SDL_KEYDOWN:
                handleKeyDown(event.key, screen);
                break;
            case SDL_TEXTINPUT:
                if (followingText == FollowingText::Accept) {
                    for (std::string& keyText : textKeys(event.text.text)) {
                        screen.queueKey(std::move(keyText));
                    }
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
                presentNeeded = true;
                break;
            case SDL_RENDER_DEVICE_RESET:
                // The renderer lost its textures along with the device.
                if (texture != nullptr) {
                    SDL_DestroyTexture(texture);
                    texture = nullptr;
                }
                createTexture();
                presentNeeded = true;
                break;
            default:
                break;
        }
    }

    void release() {
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
            texture = nullptr;
        }
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
            window = nullptr;
        }
        if (audioDevice != 0) {
            SDL_CloseAudioDevice(audioDevice);
            audioDevice = 0;
        }
        if (sdlStarted) {
            SDL_Quit();
            sdlStarted = false;
        }
        bellTone = {};
        presentedVersion.reset();
        presentNeeded = true;
        followingText = FollowingText::Accept;
    }
};

SdlWindow::SdlWindow() : impl_(std::make_unique<Impl>()) {}

SdlWindow::~SdlWindow() {
    impl_->release();
}

void SdlWindow::show(const Screen& screen) {
    Impl& impl = *impl_;
    if (impl.window != nullptr) {
        impl.presentNeeded = true;
        impl.presentIfNeeded(screen);
        return;
    }
    SDL_SetHint(SDL_HINT_APP_NAME, windowTitle);
    // SDL's own handlers turn SIGINT and SIGTERM into SDL_QUIT, which also
    // wakes the idle wait; make sure nobody switched them off.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
    // A planning tool sits idle for long stretches; let the desktop blank the
    // screen and keep its compositor as it is.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");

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
    SDL_SetWindowMinimumSize(impl.window, minimumWindowSize().widthPx,
                             minimumWindowSize().heightPx);

    impl.renderer = SDL_CreateRenderer(impl.window, -1, SDL_RENDERER_ACCELERATED);
    if (impl.renderer == nullptr) {
        impl.renderer = SDL_CreateRenderer(impl.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (impl.renderer == nullptr) {
        impl.failToOpen("cannot draw into the window");
    }
    // Letterboxed: the picture keeps its 4:3 shape with black bars around it.
    SDL_RenderSetLogicalSize(impl.renderer, screenWidthPx, screenHeightPx);
    if (!impl.createTexture()) {
        impl.failToOpen("cannot create the picture texture");
    }
    impl.chooseScaling();
    impl.openAudio();
    SDL_StartTextInput();

    impl.present(screen);
}

void SdlWindow::collectKeys(Screen& screen) {
    Impl& impl = *impl_;
    if (impl.window == nullptr) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
        impl.handleEvent(event, screen);
    }
    impl.presentIfNeeded(screen);
}

void SdlWindow::awaitInput(Screen& screen) {
    Impl& impl = *impl_;
    if (impl.window == nullptr) {
        return;
    }
    impl.presentIfNeeded(screen);
    // Always hand the wait an event to fill: SDL 2.26 can lose the next poll
    // after a wait without one.
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, idleWaitMs) == 1) {
        impl.handleEvent(event, screen);
    }
    collectKeys(screen);
}

bool SdlWindow::endRequested() const {
    return impl_->endRequested;
}

void SdlWindow::bell() {
    Impl& impl = *impl_;
    if (impl.audioDevice != 0) {
        const auto toneBytes = static_cast<Uint32>(impl.bellTone.size() * sizeof(std::int16_t));
        // A burst of bells must not pile up into seconds of noise: a new tone
        // goes in only once the previous one has mostly played.
        if (SDL_GetQueuedAudioSize(impl.audioDevice) < toneBytes / 2) {
            SDL_QueueAudio(impl.audioDevice, impl.bellTone.data(), toneBytes);
        }
        return;
    }
    if (impl.window != nullptr) {
        SDL_FlashWindow(impl.window, SDL_FLASH_BRIEFLY);
    }
}

void SdlWindow::hide() {
    impl_->release();
}

std::uint32_t SdlWindow::windowId() const {
    return impl_->window != nullptr ? SDL_GetWindowID(impl_->window) : 0;
}

std::uint32_t SdlWindow::audioDeviceId() const {
    return impl_->audioDevice;
}

}  // namespace lumepath
