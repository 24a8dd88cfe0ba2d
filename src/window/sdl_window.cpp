// The SDL2 window behind the Screen: presents the 640 x 480 picture of palette
// indices, scaled up without smoothing, and turns SDL's keyboard events into
// the key texts of the key queue (one character for a character key, NUL and
// a PC scan code for a key without one).
#include "window/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/program_failure.h"
#include "core/utf8.h"
#include "display/font.h"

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

// The 16 palette entries as opaque ARGB8888 colours.
std::array<std::uint32_t, paletteSize> argbPalette(const Screen& screen) {
    std::array<std::uint32_t, paletteSize> colours{};
    for (int index = 0; index < paletteSize; ++index) {
        const PaletteLevels levels = screen.paletteEntry(index);
        colours[index] = 0xFF000000u | (std::uint32_t{levelTo8Bit(levels.red)} << 16) |
                         (std::uint32_t{levelTo8Bit(levels.green)} << 8) |
                         std::uint32_t{levelTo8Bit(levels.blue)};
    }
    return colours;
}

// Every pixel is expanded each time: the back buffer holds nothing worth
// keeping after a present, and a palette change recolours the whole picture.
void expandPicture(const Screen& screen, std::vector<std::uint32_t>& argbPixels) {
    const auto colours = argbPalette(screen);
    const Screen::Pixels& indices = screen.pixels();
    argbPixels.resize(indices.size());
    std::transform(indices.begin(), indices.end(), argbPixels.begin(),
                   [&colours](std::uint8_t index) { return colours[index & 0x0F]; });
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

// What becomes of text that SDL delivers after a key press: kept, or dropped
// because the key press already said all there is (a keypad key acting as a
// cursor key) or because Ctrl or Alt was held, when X11 still sends the plain
// digit for Ctrl+1 and the like.
enum class FollowingText { Accept, Drop };

bool isKeypadDigitKey(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_KP_0:
        case SDL_SCANCODE_KP_1:
        case SDL_SCANCODE_KP_2:
        case SDL_SCANCODE_KP_3:
        case SDL_SCANCODE_KP_4:
        case SDL_SCANCODE_KP_5:
        case SDL_SCANCODE_KP_6:
        case SDL_SCANCODE_KP_7:
        case SDL_SCANCODE_KP_8:
        case SDL_SCANCODE_KP_9:
        case SDL_SCANCODE_KP_PERIOD:
            return true;
        default:
            return false;
    }
}

// The PC scan codes of the cursor block, plain and with Ctrl. The keypad
// keys reach here only while Num Lock is off, when they are cursor keys too.
struct ScanCodes {
    unsigned char plain;
    unsigned char withCtrl;
};

std::optional<ScanCodes> cursorKeyCodes(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_KP_8:
            return ScanCodes{72, 141};
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_KP_2:
            return ScanCodes{80, 145};
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_KP_4:
            return ScanCodes{75, 115};
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_KP_6:
            return ScanCodes{77, 116};
        case SDL_SCANCODE_HOME:
        case SDL_SCANCODE_KP_7:
            return ScanCodes{71, 119};
        case SDL_SCANCODE_END:
        case SDL_SCANCODE_KP_1:
            return ScanCodes{79, 117};
        case SDL_SCANCODE_PAGEUP:
        case SDL_SCANCODE_KP_9:
            return ScanCodes{73, 132};
        case SDL_SCANCODE_PAGEDOWN:
        case SDL_SCANCODE_KP_3:
            return ScanCodes{81, 118};
        case SDL_SCANCODE_INSERT:
        case SDL_SCANCODE_KP_0:
            return ScanCodes{82, 146};
        case SDL_SCANCODE_DELETE:
        case SDL_SCANCODE_KP_PERIOD:
            return ScanCodes{83, 147};
        default:
            return std::nullopt;
    }
}

// The key text of a key press that brings no text of its own, if it has one.
// Keys are told apart by position (scan code) except Ctrl+C, which follows
// the letter wherever the layout puts it.
std::optional<std::string> keyPressText(SDL_Scancode scancode, SDL_Keycode keycode, bool ctrlHeld) {
    switch (scancode) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_RETURN2:
        case SDL_SCANCODE_KP_ENTER:
            return std::string{keys::enter};
        case SDL_SCANCODE_BACKSPACE:
        case SDL_SCANCODE_KP_BACKSPACE:
            return std::string{keys::backspace};
        case SDL_SCANCODE_TAB:
        case SDL_SCANCODE_KP_TAB:
            return std::string{keys::tab};
        case SDL_SCANCODE_ESCAPE:
            return std::string{keys::escape};
        case SDL_SCANCODE_F12:
            return keys::scanCode(134);
        default:
            break;
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
        return keys::scanCode(static_cast<unsigned char>(59 + (scancode - SDL_SCANCODE_F1)));
    }
    if (const auto codes = cursorKeyCodes(scancode)) {
        return keys::scanCode(ctrlHeld ? codes->withCtrl : codes->plain);
    }
    if (ctrlHeld && keycode == SDLK_c) {
        return std::string{keys::ctrlC};
    }
    return std::nullopt;
}

// Queues each code point of SDL's UTF-8 text as a key text of its own.
// Control characters are not keys, and neither are the replacements that the
// decoder puts in for malformed bytes.
void queueCharacters(std::string_view text, Screen& screen) {
    for (const char32_t codePoint : decodeUtf8(text)) {
        const bool control = isControlCodePoint(codePoint);
        if (!control && codePoint != replacementCodePoint) {
            screen.queueKey(encodeUtf8(codePoint));
        }
    }
}

}  // namespace

WindowSizePx defaultWindowSize(WindowSizePx usableDesktop) {
    const int multiple = std::max(1, std::min(usableDesktop.widthPx / screenWidthPx,
                                              usableDesktop.heightPx / screenHeightPx));
    return {screenWidthPx * multiple, screenHeightPx * multiple};
}

struct SdlWindow::Parts {
    bool sdlStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_AudioDeviceID audioDevice = 0;
    std::vector<std::int16_t> bellTone;
    std::vector<std::uint32_t> argbPixels;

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
        expandPicture(screen, argbPixels);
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
        const Uint16 modifiers = key.keysym.mod;
        const SDL_Scancode scancode = key.keysym.scancode;
        const bool ctrlHeld = (modifiers & KMOD_CTRL) != 0;
        // Right Alt is left out: on most European layouts it is AltGr, which
        // types characters such as [ ] { } @ that the program needs.
        const bool altHeld = (modifiers & KMOD_LALT) != 0;
        followingText = ctrlHeld || altHeld ? FollowingText::Drop : FollowingText::Accept;

        if (isKeypadDigitKey(scancode)) {
            if ((modifiers & KMOD_NUM) != 0) {
                return;  // a digit or decimal point, which arrives as text
            }
            // With Num Lock off the keypad is a cursor block (and its 5 is
            // nothing); whatever text might follow must not add a digit.
            followingText = FollowingText::Drop;
        }
        if (scancode == SDL_SCANCODE_F11) {
            if (key.repeat == 0) {
                toggleFullscreen();
            }
            return;
        }
        if (auto text = keyPressText(scancode, key.keysym.sym, ctrlHeld)) {
            screen.queueKey(std::move(*text));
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
                    queueCharacters(event.text.text, screen);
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
        argbPixels = {};
        presentedVersion.reset();
        presentNeeded = true;
        followingText = FollowingText::Accept;
    }
};

SdlWindow::SdlWindow() : parts_(std::make_unique<Parts>()) {}

SdlWindow::~SdlWindow() {
    parts_->release();
}

void SdlWindow::show(const Screen& screen) {
    Parts& parts = *parts_;
    if (parts.window != nullptr) {
        parts.presentNeeded = true;
        parts.presentIfNeeded(screen);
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
        parts.failToOpen("cannot start the video system");
    }
    parts.sdlStarted = true;
    parts.endRequested = false;

    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        usable = {0, 0, screenWidthPx, screenHeightPx};
    }
    const WindowSizePx size = defaultWindowSize({usable.w, usable.h});
    parts.window =
        SDL_CreateWindow(windowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.widthPx,
                         size.heightPx, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (parts.window == nullptr) {
        parts.failToOpen("cannot open the window");
    }
    SDL_SetWindowMinimumSize(parts.window, minimumWindowSize().widthPx,
                             minimumWindowSize().heightPx);

    parts.renderer = SDL_CreateRenderer(parts.window, -1, SDL_RENDERER_ACCELERATED);
    if (parts.renderer == nullptr) {
        parts.renderer = SDL_CreateRenderer(parts.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (parts.renderer == nullptr) {
        parts.failToOpen("cannot draw into the window");
    }
    // Letterboxed: the picture keeps its 4:3 shape with black bars around it.
    SDL_RenderSetLogicalSize(parts.renderer, screenWidthPx, screenHeightPx);
    if (!parts.createTexture()) {
        parts.failToOpen("cannot create the picture texture");
    }
    parts.chooseScaling();
    parts.openAudio();
    SDL_StartTextInput();

    parts.present(screen);
}

void SdlWindow::collectKeys(Screen& screen) {
    Parts& parts = *parts_;
    if (parts.window == nullptr) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
        parts.handleEvent(event, screen);
    }
    parts.presentIfNeeded(screen);
}

void SdlWindow::awaitInput(Screen& screen) {
    Parts& parts = *parts_;
    if (parts.window == nullptr) {
        return;
    }
    parts.presentIfNeeded(screen);
    // Always hand the wait an event to fill: SDL 2.26 can lose the next poll
    // after a wait without one.
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, idleWaitMs) == 1) {
        parts.handleEvent(event, screen);
    }
    collectKeys(screen);
}

bool SdlWindow::endRequested() const {
    return parts_->endRequested;
}

void SdlWindow::bell() {
    Parts& parts = *parts_;
    if (parts.audioDevice != 0) {
        const auto toneBytes = static_cast<Uint32>(parts.bellTone.size() * sizeof(std::int16_t));
        // A burst of bells must not pile up into seconds of noise: a new tone
        // goes in only once the previous one has mostly played.
        if (SDL_GetQueuedAudioSize(parts.audioDevice) < toneBytes / 2) {
            SDL_QueueAudio(parts.audioDevice, parts.bellTone.data(), toneBytes);
        }
        return;
    }
    if (parts.window != nullptr) {
        SDL_FlashWindow(parts.window, SDL_FLASH_BRIEFLY);
    }
}

void SdlWindow::hide() {
    parts_->release();
}

std::uint32_t SdlWindow::windowId() const {
    return parts_->window != nullptr ? SDL_GetWindowID(parts_->window) : 0;
}

std::uint32_t SdlWindow::audioDeviceId() const {
    return parts_->audioDevice;
}

}  // namespace lumepath
