// The SDL2 window behind the Screen: presents the 640 x 480 picture of palette
// indices, scaled up without smoothing, and feeds SDL's keyboard events,
// translated into key texts, to the key queue. While the program waits for a
// key nothing runs: the wait has no time limit, and the sound system is open
// only while the bell's tone plays.
#include "window/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/argb_frame.h"
#include "window/end_signals.h"
#include "window/key_translation.h"
#include "window/x11_window_size.h"

namespace lumepath {
namespace {

constexpr char windowTitle[] = "LUMEPATH";

constexpr int bellSampleRateHz = 48000;
constexpr int bellDurationMs = 80;
constexpr int bellFrequencyHz = 880;
constexpr int bellFadeMs = 5;  // softens the clicks at both ends of the tone
constexpr std::int16_t bellAmplitude = 6000;
constexpr Uint16 audioBufferSamples = 2048;
// The device is closed this long after the last tone was queued: the tone,
// the buffers still on their way to the speaker, and a margin.
constexpr Uint64 audioCloseDelayMs =
    bellDurationMs + 2 * 1000 * audioBufferSamples / bellSampleRateHz + 50;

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

bool isGlRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 &&
           std::string_view{info.name}.substr(0, 6) == "opengl";
}

// Mesa's GL in software: scaling a 640 x 480 picture through it costs more
// than SDL's own software renderer, and it keeps libLLVM in memory.
bool glRunsInSoftware(SDL_Renderer* renderer) {
    if (!isGlRenderer(renderer)) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int glRendererName = 0x1F01;  // GL_RENDERER
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(glRendererName) : nullptr;
    if (name == nullptr) {
        return false;
    }
    const std::string_view glRenderer = reinterpret_cast<const char*>(name);
    for (const std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer"}) {
        if (glRenderer.find(software) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// Without a device node for a graphics card, any GL there is runs on the
// processor; loading it just to ask would cost more start-up time and memory
// than the whole window otherwise needs.
bool graphicsDevicePresent() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ignored)) {
        if (entry.path().filename().string().starts_with("renderD")) {
            return true;
        }
    }
    return std::filesystem::exists("/dev/nvidia0", ignored);
}

// GL counts rows from the bottom of the window SDL believes in; the software
// renderer from the top of its window surface.
enum class RowOrigin { Top, Bottom };

RowOrigin rowOriginOf(SDL_Renderer* renderer) {
    return isGlRenderer(renderer) ? RowOrigin::Bottom : RowOrigin::Top;
}

}  // namespace

WindowSizePx defaultWindowSize(WindowSizePx usableDesktop) {
    const int multiple = std::max(1, std::min(usableDesktop.widthPx / screenWidthPx,
                                              usableDesktop.heightPx / screenHeightPx));
    return {screenWidthPx * multiple, screenHeightPx * multiple};
}

PictureRect pictureRect(WindowSizePx output) {
    const int widthPx = output.widthPx;
    const int heightPx = output.heightPx;
    if (widthPx >= 2 * screenWidthPx && heightPx >= 2 * screenHeightPx) {
        const int multiple = std::min(widthPx / screenWidthPx, heightPx / screenHeightPx);
        const int pictureWidthPx = screenWidthPx * multiple;
        const int pictureHeightPx = screenHeightPx * multiple;
        return {(widthPx - pictureWidthPx) / 2, (heightPx - pictureHeightPx) / 2, pictureWidthPx,
                pictureHeightPx};
    }
    // Single precision, as SDL's own letterboxing computes it.
    const long long wideness = static_cast<long long>(widthPx) * screenHeightPx;
    const long long tallness = static_cast<long long>(heightPx) * screenWidthPx;
    if (wideness > tallness) {
        const float scale = static_cast<float>(heightPx) / static_cast<float>(screenHeightPx);
        const int pictureWidthPx =
            static_cast<int>(std::floor(static_cast<float>(screenWidthPx) * scale));
        return {(widthPx - pictureWidthPx) / 2, 0, pictureWidthPx, heightPx};
    }
    if (wideness < tallness) {
        const float scale = static_cast<float>(widthPx) / static_cast<float>(screenWidthPx);
        const int pictureHeightPx =
            static_cast<int>(std::floor(static_cast<float>(screenHeightPx) * scale));
        return {0, (heightPx - pictureHeightPx) / 2, widthPx, pictureHeightPx};
    }
    return {0, 0, widthPx, heightPx};
}

struct SdlWindow::Impl {
    bool sdlStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    RowOrigin rowOrigin = RowOrigin::Top;
    EndSignals endSignals;

    SDL_AudioDeviceID audioDevice = 0;
    bool audioUnavailable = false;  // tried once and failed: the bell flashes instead
    Uint64 audioCloseAtMs = 0;
    std::vector<std::int16_t> bellTone;

    std::array<std::uint32_t, screenWidthPx * screenHeightPx> argbPixels{};
    // The part of SDL's idea of the window that the window system really
    // gives it, measured whenever the size may have changed.
    WindowSizePx outputSize;
    WindowSizePx believedOutputSize;

    bool endRequested = false;
    // The picture version on the window; none after anything (a resize, an
    // expose, full screen) that calls for presenting again.
    std::optional<std::uint64_t> presentedVersion;
    FollowingText followingText = FollowingText::Accept;

    // Without a window there is no program to run: this is reported to the
    // person who started it, not taken to the file-name prompt.
    [[noreturn]] void failToOpen(const char* step) {
        const std::string reason = std::string(step) + ": " + SDL_GetError();
        release();
        throw WindowUnavailable(reason);
    }

    // A renderer named through SDL's own hint (or SDL_RENDER_DRIVER) is taken
    // as it is. Otherwise GL only where a graphics device could run it, and
    // only if it does not turn out to be Mesa's software GL; everywhere else
    // SDL's software renderer, which scales the picture for less.
    bool createRenderer() {
        const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        if (named != nullptr && *named != '\0') {
            renderer = SDL_CreateRenderer(window, -1, 0);
        } else if (graphicsDevicePresent()) {
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
            if (renderer != nullptr && glRunsInSoftware(renderer)) {
                SDL_DestroyRenderer(renderer);
                renderer = nullptr;
            }
        }
        if (renderer == nullptr) {
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (renderer == nullptr) {
            return false;
        }
        rowOrigin = rowOriginOf(renderer);
        return true;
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

    // SDL takes the size it asked for as granted. Without a window manager a
    // full-screen request changes nothing, yet SDL draws for the screen's
    // size; so the size is asked of the window system itself.
    void measureOutput() {
        SDL_GetRendererOutputSize(renderer, &believedOutputSize.widthPx,
                                  &believedOutputSize.heightPx);
        outputSize = believedOutputSize;
        if (const auto granted = x11WindowSize(window)) {
            outputSize.widthPx = std::min(outputSize.widthPx, granted->widthPx);
            outputSize.heightPx = std::min(outputSize.heightPx, granted->heightPx);
        }
        presentedVersion.reset();
    }

    void present(const Screen& screen) {
        if (texture == nullptr) {
            return;
        }
        argbFrame(screen, argbPixels);
        SDL_UpdateTexture(texture, nullptr, argbPixels.data(), pictureBytesPerRow);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
        SDL_RenderClear(renderer);
        // Letterboxed in the window that is really there, placed in the
        // coordinates of the one SDL believes in.
        const PictureRect placed = pictureRect(outputSize);
        SDL_Rect target{placed.xPx, placed.yPx, placed.widthPx, placed.heightPx};
        if (rowOrigin == RowOrigin::Bottom) {
            target.y += believedOutputSize.heightPx - outputSize.heightPx;
        }
        SDL_RenderCopy(renderer, texture, nullptr, &target);
        SDL_RenderPresent(renderer);
        presentedVersion = screen.pictureVersion();
    }

    void presentIfNeeded(const Screen& screen) {
        if (presentedVersion != screen.pictureVersion()) {
            present(screen);
        }
    }

    void openAudio() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            audioUnavailable = true;
            return;
        }
        SDL_AudioSpec wanted{};
        wanted.freq = bellSampleRateHz;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = audioBufferSamples;
        // Without allowed changes SDL converts to whatever the device takes.
        audioDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (audioDevice == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            audioUnavailable = true;
            return;
        }
        if (bellTone.empty()) {
            bellTone = makeBellTone();
        }
        SDL_PauseAudioDevice(audioDevice, 0);
    }

    // An open device plays silence and keeps SDL's audio threads awake, so
    // it stays open only while a tone plays.
    void closeAudio() {
        if (audioDevice != 0) {
            SDL_CloseAudioDevice(audioDevice);
            audioDevice = 0;
        }
        if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    void closeAudioOncePlayed() {
        if (audioDevice != 0 && SDL_GetTicks64() >= audioCloseAtMs &&
            SDL_GetQueuedAudioSize(audioDevice) == 0) {
            closeAudio();
        }
    }

    void toggleFullscreen() {
        const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
        SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        measureOutput();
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

    void handleEvent(const SDL_Event& event, Screen& screen) {
        switch (event.type) {
            case SDL_QUIT:  // the last window closed, or one of the ending signals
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
                presentedVersion.reset();
                break;
            case SDL_RENDER_DEVICE_RESET:
                // The renderer lost its textures along with the device.
                if (texture != nullptr) {
                    SDL_DestroyTexture(texture);
                    texture = nullptr;
                }
                createTexture();
                presentedVersion.reset();
                break;
            default:
                break;
        }
    }

    void release() {
        endSignals.stop();
        closeAudio();
        audioUnavailable = false;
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
        if (sdlStarted) {
            SDL_Quit();
            sdlStarted = false;
        }
        presentedVersion.reset();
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
        impl.presentedVersion.reset();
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
    if (!impl.createRenderer()) {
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
    impl.closeAudioOncePlayed();
    // Every key is drawn, but a picture that the next waiting key replaces
    // at once is not worth presenting.
    if (!screen.keyWaiting()) {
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
    if (impl.audioDevice != 0) {
        const Uint64 nowMs = SDL_GetTicks64();
        const Uint64 leftMs = impl.audioCloseAtMs > nowMs ? impl.audioCloseAtMs - nowMs : 0;
        got = SDL_WaitEventTimeout(&event, static_cast<int>(std::max<Uint64>(leftMs, 10)));
    } else {
        got = SDL_WaitEvent(&event);
    }
    if (got == 1) {
        impl.handleEvent(event, screen);
    }
    collectKeys(screen);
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
    if (impl.audioDevice == 0 && !impl.audioUnavailable) {
        impl.openAudio();
    }
    if (impl.audioDevice == 0) {
        SDL_FlashWindow(impl.window, SDL_FLASH_BRIEFLY);
        return;
    }
    const auto toneBytes = static_cast<Uint32>(impl.bellTone.size() * sizeof(std::int16_t));
    // A burst of bells must not pile up into seconds of noise: a new tone
    // goes in only once the previous one has mostly played.
    if (SDL_GetQueuedAudioSize(impl.audioDevice) < toneBytes / 2) {
        SDL_QueueAudio(impl.audioDevice, impl.bellTone.data(), toneBytes);
        impl.audioCloseAtMs = SDL_GetTicks64() + audioCloseDelayMs;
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
