// Tests of the SDL window, headless unless the environment names other SDL
// drivers: the key texts made from SDL events, ending, idle waiting, the bell,
// and the presented picture read back from the renderer.
#include "window/sdl_window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/key_texts.h"
#include "core/palette.h"
#include "display/screen.h"

namespace lumepath {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The 8-bit value of a 6-bit level comes from the display, which is tested
// against worked values there; here it is what the window must show.
std::uint32_t expectedChannel(int level) {
    return levelTo8Bit(level);
}

std::uint32_t expectedArgb(int red, int green, int blue) {
    return 0xFF000000u | expectedChannel(red) << 16 | expectedChannel(green) << 8 |
           expectedChannel(blue);
}

std::int32_t paletteColour(int red, int green, int blue) {
    return 65536 * blue + 256 * green + red;
}

SDL_Event keyDown(SDL_Scancode scancode, Uint16 modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.keysym.mod = modifiers;
    return event;
}

SDL_Event textInput(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    return event;
}

SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    return event;
}

// Every wait the window asks of SDL, counted by wrapping SDL's two waits at
// link time (tests/CMakeLists.txt): a wait with a limit ends by itself, one
// without ends only for an event.
struct SdlWaits {
    int unlimited = 0;
    int limited = 0;
    int longestLimitMs = 0;
    bool unlimitedReturnAtOnce = false;
};
SdlWaits sdlWaits;

}  // namespace
}  // namespace lumepath

extern "C" int __real_SDL_WaitEvent(SDL_Event* event);
extern "C" int __real_SDL_WaitEventTimeout(SDL_Event* event, int timeoutMs);

extern "C" int __wrap_SDL_WaitEvent(SDL_Event* event) {
    ++lumepath::sdlWaits.unlimited;
    if (lumepath::sdlWaits.unlimitedReturnAtOnce) {
        return __real_SDL_WaitEventTimeout(event, 0);
    }
    return __real_SDL_WaitEvent(event);
}

extern "C" int __wrap_SDL_WaitEventTimeout(SDL_Event* event, int timeoutMs) {
    ++lumepath::sdlWaits.limited;
    lumepath::sdlWaits.longestLimitMs = std::max(lumepath::sdlWaits.longestLimitMs, timeoutMs);
    return __real_SDL_WaitEventTimeout(event, timeoutMs);
}

namespace lumepath {
namespace {

// Under a real X server SDL loads Mesa's GL driver and unloads it again in
// SDL_Quit. LeakSanitizer then finds the driver's one-time allocations with no
// module left to name, which no suppression can match; keeping the driver
// loaded leaves them reachable, as they are in the running program.
[[maybe_unused]] const bool glDriverKeptLoaded = [] {
    const char* videoDriver = std::getenv("SDL_VIDEODRIVER");
    if (videoDriver == nullptr || std::string_view{videoDriver} == "dummy" ||
        std::string_view{videoDriver} == "offscreen") {
        return false;
    }
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                             "/usr/lib64/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"}) {
        if (dlopen(path, RTLD_LAZY | RTLD_NODELETE) != nullptr) {
            return true;
        }
    }
    return false;
}();

// The tests run headless unless the environment names other drivers: SDL's
// dummy video driver, the software renderer (whose picture can still be read
// back after a present, unlike a GL back buffer) and the dummy audio driver,
// which always has a device. Hints of default priority yield to the
// environment; SDL_Quit forgets them, so they are given before every show.
void showHeadless(SdlWindow& window, Screen& screen) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    window.show(screen);
}

// A headless Screen that the test draws on, and the window shown for it; the
// test calls the window's host operations itself.
class SdlWindowTest : public ::testing::Test {
  public:  // the case tables below reach in through plain functions
    void SetUp() override {
        screen.open();
        showHeadless(window, screen);
        window.collectKeys();  // the window's own start-up events
        ASSERT_TRUE(takeKeys().empty());
    }

    void push(SDL_Event event) {
        if (event.type == SDL_KEYDOWN) {
            event.key.windowID = window.windowId();
        } else if (event.type == SDL_TEXTINPUT) {
            event.text.windowID = window.windowId();
        } else if (event.type == SDL_WINDOWEVENT) {
            event.window.windowID = window.windowId();
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    // What the host loop does once no key is waiting.
    void collectAndPresent() {
        window.collectKeys();
        window.present(screen);
    }

    // A bell as the program rings it: on the Screen, rung by the window
    // when it next presents.
    void ringBell() {
        screen.ringBell();
        window.present(screen);
    }

    std::vector<std::string> takeKeys() {
        std::vector<std::string> keys;
        for (std::string key = window.takeKey(); !key.empty(); key = window.takeKey()) {
            keys.push_back(key);
        }
        return keys;
    }

    SDL_Window* sdlWindow() const { return SDL_GetWindowFromID(window.windowId()); }
    SDL_Renderer* renderer() const { return SDL_GetRenderer(sdlWindow()); }

    struct ReadBack {
        int widthPx = 0;
        int heightPx = 0;
        std::vector<std::uint32_t> argb;
        std::uint32_t at(int x, int y) const { return argb.at(y * widthPx + x); }
    };

    // What the renderer's target holds now, the whole window with its bars.
    ReadBack readBack() const {
        ReadBack result;
        SDL_GetRendererOutputSize(renderer(), &result.widthPx, &result.heightPx);
        result.argb.resize(static_cast<std::size_t>(result.widthPx) * result.heightPx);
        EXPECT_EQ(SDL_RenderReadPixels(renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                       result.argb.data(), result.widthPx * 4),
                  0)
            << SDL_GetError();
        return result;
    }

    // Resizing is asynchronous under a real X server; wait until the window
    // has its new size and the window has handled the events that came with it.
    void resizeWindow(int widthPx, int heightPx) {
        SDL_SetWindowSize(sdlWindow(), widthPx, heightPx);
        const auto start = Clock::now();
        int shownWidthPx = 0;
        int shownHeightPx = 0;
        do {
            collectAndPresent();
            SDL_GetWindowSize(sdlWindow(), &shownWidthPx, &shownHeightPx);
        } while ((shownWidthPx != widthPx || shownHeightPx != heightPx) &&
                 Clock::now() - start < 2s);
        ASSERT_EQ(shownWidthPx, widthPx);
        ASSERT_EQ(shownHeightPx, heightPx);
    }

    void fillPicture(int colour) {
        screen.fillRect(0, 0, screenWidthPx - 1, screenHeightPx - 1, colour);
    }

    Screen screen;
    SdlWindow window;
};

// ---------------------------------------------------------------- key texts

// The translation itself is tested from tables in key_translation_test; these
// sequences check what only the window knows: the press that decides about
// the text event after it.
struct KeySequence {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<std::string> expected;
};

std::vector<KeySequence> keySequences() {
    using namespace keys;
    return {
        {"letters and Enter",
         {keyDown(SDL_SCANCODE_A), textInput("a"), keyDown(SDL_SCANCODE_A, KMOD_LSHIFT),
          textInput("A"), keyDown(SDL_SCANCODE_RETURN)},
         {"a", "A", std::string{enter}}},
        {"text after a keypad cursor key belongs to the next key",
         {keyDown(SDL_SCANCODE_KP_8), keyDown(SDL_SCANCODE_B), textInput("b")},
         {up, "b"}},
        {"text after Ctrl+1 is dropped, the next key's text kept",
         {keyDown(SDL_SCANCODE_1, KMOD_LCTRL), textInput("1"), keyDown(SDL_SCANCODE_2),
          textInput("2")},
         {"2"}},
        {"one text event of several code points",
         {textInput("ab\xC3\xA9")},
         {"a", "b", "\xC3\xA9"}},
    };
}

TEST_F(SdlWindowTest, EventSequencesBecomeKeyTexts) {
    for (const KeySequence& sequence : keySequences()) {
        SCOPED_TRACE(sequence.name);
        for (const SDL_Event& event : sequence.events) {
            push(event);
        }
        window.collectKeys();
        EXPECT_EQ(takeKeys(), sequence.expected);
    }
}

TEST_F(SdlWindowTest, BurstOfKeysKeepsItsOrder) {
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        switch (i % 3) {
            case 0: {
                const std::string letter(1, static_cast<char>('a' + i % 26));
                push(keyDown(SDL_SCANCODE_A));
                push(textInput(letter.c_str()));
                expected.push_back(letter);
                break;
            }
            case 1:
                push(keyDown(SDL_SCANCODE_KP_4));
                push(textInput("4"));
                expected.push_back(keys::left);
                break;
            default:
                push(keyDown(SDL_SCANCODE_RETURN));
                expected.push_back(std::string{keys::enter});
                break;
        }
        if (i == 150) {
            window.collectKeys();  // the program looks in while keys keep coming
        }
    }
    window.collectKeys();
    EXPECT_EQ(takeKeys(), expected);
}

TEST_F(SdlWindowTest, F11TogglesFullScreenAndGivesNoKey) {
    const auto fullscreen = [this] {
        return (SDL_GetWindowFlags(sdlWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
               SDL_WINDOW_FULLSCREEN_DESKTOP;
    };
    ASSERT_FALSE(fullscreen());
    push(keyDown(SDL_SCANCODE_F11));
    window.collectKeys();
    EXPECT_TRUE(fullscreen());

    SDL_Event held = keyDown(SDL_SCANCODE_F11);
    held.key.repeat = 1;  // holding the key down does not flicker between the two
    push(held);
    window.collectKeys();
    EXPECT_TRUE(fullscreen());

    push(keyDown(SDL_SCANCODE_F11));
    window.collectKeys();
    EXPECT_FALSE(fullscreen());
    EXPECT_TRUE(takeKeys().empty());
}

// ---------------------------------------------------------------- ending and waiting

// Every way of ending asks the program to end; a signal also leaves its
// number, which the exit status is made of, and keeps it after the window is
// gone. The next showing starts without it.
TEST_F(SdlWindowTest, QuitCloseAndSignalsRequestTheEnd) {
    struct EndCase {
        const char* name;
        void (*cause)(SdlWindowTest&);
        int signalNumber;
    };
    const EndCase cases[] = {
        {"SDL_QUIT",
         [](SdlWindowTest& test) {
             SDL_Event quit{};
             quit.type = SDL_QUIT;
             test.push(quit);
         },
         0},
        {"window closed",
         [](SdlWindowTest& test) { test.push(windowEvent(SDL_WINDOWEVENT_CLOSE)); }, 0},
        {"SIGHUP", [](SdlWindowTest&) { std::raise(SIGHUP); }, 1},
        {"SIGINT", [](SdlWindowTest&) { std::raise(SIGINT); }, 2},
        {"SIGQUIT", [](SdlWindowTest&) { std::raise(SIGQUIT); }, 3},
        {"SIGTERM", [](SdlWindowTest&) { std::raise(SIGTERM); }, 15},
        {"SIGTERM, then SIGINT",
         [](SdlWindowTest&) {
             std::raise(SIGTERM);
             std::raise(SIGINT);
         },
         15},
    };
    for (const EndCase& endCase : cases) {
        SCOPED_TRACE(endCase.name);
        window.hide();
        showHeadless(window, screen);
        window.collectKeys();
        ASSERT_FALSE(window.endRequested());
        ASSERT_EQ(window.endingSignal(), 0);
        endCase.cause(*this);
        window.collectKeys();
        EXPECT_TRUE(window.endRequested());
        EXPECT_EQ(window.endingSignal(), endCase.signalNumber);
        window.hide();
        EXPECT_EQ(window.endingSignal(), endCase.signalNumber);
    }
}

// The wait has no time limit: one wait, without a limit, returns for the
// event that another thread sends while the window waits. (Under the dummy
// driver SDL polls inside the wait; under X11 it sleeps in the kernel, which
// scripts/window_figures.sh counts as wake-ups per second, and times.)
TEST_F(SdlWindowTest, IdleWaitReturnsOnlyForAnEvent) {
    const SdlWaits before = sdlWaits;
    std::thread sender([] {
        std::this_thread::sleep_for(200ms);  // most likely inside the wait by then
        SDL_Event text = textInput("w");
        SDL_PushEvent(&text);
    });
    window.awaitInput();
    sender.join();
    EXPECT_EQ(sdlWaits.unlimited - before.unlimited, 1);
    EXPECT_EQ(sdlWaits.limited - before.limited, 0);
    EXPECT_EQ(takeKeys(), std::vector<std::string>{"w"});
    EXPECT_FALSE(window.endRequested());
}

// A key from another thread and an ending signal each end the wait they
// arrive in: one wait, and what arrived is there after it. Should the wake-up
// be lost, a later event ends the wait instead and shows that it was.
TEST_F(SdlWindowTest, IdleWaitWakesForAKeyOrASignal) {
    struct WakeCase {
        const char* name;
        void (*cause)();
        bool (*arrived)(SdlWindowTest&);
    };
    const WakeCase cases[] = {
        {"key from another thread",
         [] {
             SDL_Event text = textInput("q");
             SDL_PushEvent(&text);
         },
         [](SdlWindowTest& test) { return test.window.keyWaiting(); }},
        {"SIGTERM to the process", [] { kill(getpid(), SIGTERM); },
         [](SdlWindowTest& test) { return test.window.endRequested(); }},
    };
    for (const WakeCase& wakeCase : cases) {
        SCOPED_TRACE(wakeCase.name);
        const SdlWaits before = sdlWaits;
        std::atomic<bool> woken = false;
        std::thread sender([&wakeCase, &woken] {
            std::this_thread::sleep_for(100ms);
            wakeCase.cause();
            for (int look = 0; look < 1000 && !woken; ++look) {
                std::this_thread::sleep_for(10ms);
            }
            if (!woken) {
                SDL_Event late = textInput("L");
                SDL_PushEvent(&late);
            }
        });
        window.awaitInput();
        woken = true;
        sender.join();
        EXPECT_TRUE(wakeCase.arrived(*this));
        EXPECT_EQ(sdlWaits.unlimited - before.unlimited, 1);
        EXPECT_EQ(sdlWaits.limited - before.limited, 0);
    }
    EXPECT_EQ(takeKeys(), std::vector<std::string>{"q"});
}

// ---------------------------------------------------------------- the presented picture

// Each palette index on a row of its own, with distinct levels in the three
// channels so that a swapped channel or a wrong level shows. Together the two
// palettes use every level from 0 to 63.
TEST_F(SdlWindowTest, PresentedColoursFollowThePaletteAndItsChanges) {
    resizeWindow(screenWidthPx, screenHeightPx);  // one window pixel per picture pixel
    for (int index = 0; index < paletteSize; ++index) {
        screen.fillRect(0, index, screenWidthPx - 1, index, index);
    }
    const auto setPalette = [this](int redBase, int greenBase, int blueBase) {
        for (int index = 0; index < paletteSize; ++index) {
            screen.setPaletteEntry(
                index, paletteColour(redBase + index, greenBase + index, blueBase + index));
        }
    };
    const auto checkRows = [this](int redBase, int greenBase, int blueBase) {
        collectAndPresent();
        const ReadBack picture = readBack();
        ASSERT_EQ(picture.widthPx, screenWidthPx);
        ASSERT_EQ(picture.heightPx, screenHeightPx);
        for (int y = 0; y < paletteSize + 1; ++y) {
            const int index = y < paletteSize ? y : 0;  // below the rows: background, index 0
            const std::uint32_t expected =
                expectedArgb(redBase + index, greenBase + index, blueBase + index);
            for (int x = 0; x < screenWidthPx; ++x) {
                ASSERT_EQ(picture.at(x, y), expected) << "x " << x << " y " << y;
            }
        }
    };
    setPalette(0, 16, 32);
    checkRows(0, 16, 32);
    // Recolouring without drawing anything: every pixel already drawn follows.
    setPalette(48, 32, 16);
    checkRows(48, 32, 16);
}

TEST_F(SdlWindowTest, StartUpGreyShowsAs142) {
    resizeWindow(screenWidthPx, screenHeightPx);
    fillPicture(palette::grey);
    screen.setPaletteEntry(palette::grey, palette::greyLevels);  // level 35 in each channel
    collectAndPresent();
    EXPECT_EQ(readBack().at(320, 240), 0xFF8E8E8Eu);  // 35 -> 142
}

// The window's contents are lost on an expose or a resize; those must bring
// the picture back even though the picture itself did not change, and other
// events must not cost a present.
TEST_F(SdlWindowTest, PresentsAgainAfterExposeOrResize) {
    resizeWindow(screenWidthPx, screenHeightPx);
    fillPicture(4);
    collectAndPresent();
    const std::uint32_t red = expectedArgb(42, 0, 0);
    ASSERT_EQ(readBack().at(320, 240), red);

    struct PresentCase {
        SDL_WindowEventID event;
        bool presents;
    };
    const PresentCase cases[] = {{SDL_WINDOWEVENT_EXPOSED, true},
                                 {SDL_WINDOWEVENT_SIZE_CHANGED, true},
                                 {SDL_WINDOWEVENT_FOCUS_GAINED, false},
                                 {SDL_WINDOWEVENT_ENTER, false}};
    for (const PresentCase& presentCase : cases) {
        SCOPED_TRACE(::testing::Message() << "window event " << int{presentCase.event});
        SDL_SetRenderDrawColor(renderer(), 0, 255, 0, 255);  // what a lost back buffer might hold
        SDL_RenderClear(renderer());
        push(windowEvent(presentCase.event));
        collectAndPresent();
        EXPECT_EQ(readBack().at(320, 240), presentCase.presents ? red : 0xFF00FF00u);
    }
}

// Below twice the picture the window is filled as far as 4:3 allows; from
// twice upwards the picture keeps whole multiples. Either way the bars
// around it are black.
TEST_F(SdlWindowTest, ScalingLetterboxesAndUsesWholeMultiplesFromTwice) {
    fillPicture(1);
    screen.setPixel(0, 0, palette::yellow);  // a marker in the top left corner
    const std::uint32_t blue = expectedArgb(0, 0, 42);
    const std::uint32_t yellow = expectedArgb(63, 63, 21);
    const std::uint32_t black = 0xFF000000u;

    struct ScaleCase {
        int windowWidthPx, windowHeightPx;
        SDL_Rect picture;  // where the picture lands in the window
    };
    const ScaleCase cases[] = {
        {1400, 1000, {60, 20, 1280, 960}},
        {1000, 800, {0, 25, 1000, 750}},
        {1920, 1000, {320, 20, 1280, 960}},
        {640, 480, {0, 0, 640, 480}},
    };
    for (const ScaleCase& scaleCase : cases) {
        SCOPED_TRACE(::testing::Message()
                     << scaleCase.windowWidthPx << " x " << scaleCase.windowHeightPx);
        resizeWindow(scaleCase.windowWidthPx, scaleCase.windowHeightPx);
        const ReadBack shown = readBack();
        ASSERT_EQ(shown.widthPx, scaleCase.windowWidthPx);
        const SDL_Rect& p = scaleCase.picture;
        EXPECT_EQ(shown.at(p.x, p.y), yellow);
        EXPECT_EQ(shown.at(p.x + p.w / 2, p.y + p.h / 2), blue);
        EXPECT_EQ(shown.at(p.x + p.w - 1, p.y + p.h - 1), blue);
        if (p.x > 0) {
            EXPECT_EQ(shown.at(p.x - 1, p.y + p.h / 2), black);
            EXPECT_EQ(shown.at(p.x + p.w, p.y + p.h / 2), black);
        }
        if (p.y > 0) {
            EXPECT_EQ(shown.at(p.x + p.w / 2, p.y - 1), black);
            EXPECT_EQ(shown.at(p.x + p.w / 2, p.y + p.h), black);
        }
    }
}

// Every pixel of the window, at 1x and at whole and stretched scales, against
// the picture widened here by division: each window pixel inside the picture
// shows the picture pixel it falls on, through the palette, and the bars are
// black. The picture is checked again after a few rows change and after a
// palette entry changes, so that rows converted alone and a recolouring are
// seen at every scale. Neighbouring pixels differ both ways, so a skipped,
// doubled or shifted row or column shows.
TEST_F(SdlWindowTest, EveryWindowPixelShowsItsPicturePixel) {
    for (int y = 0; y < screenHeightPx; ++y) {
        for (int x = 0; x < screenWidthPx; ++x) {
            screen.setPixel(x, y, (x + 3 * y) % paletteSize);
        }
    }
    const auto checkWindow = [this](const SDL_Rect& picture) {
        collectAndPresent();
        const ReadBack shown = readBack();
        int wrong = 0;
        for (int y = 0; y < shown.heightPx; ++y) {
            for (int x = 0; x < shown.widthPx; ++x) {
                std::uint32_t expected = 0xFF000000u;
                if (x >= picture.x && x < picture.x + picture.w && y >= picture.y &&
                    y < picture.y + picture.h) {
                    // Nearest sampling at a whole scale: picture pixel (x - left) / scale.
                    const int pictureX = (x - picture.x) * screenWidthPx / picture.w;
                    const int pictureY = (y - picture.y) * screenHeightPx / picture.h;
                    const PaletteLevels levels =
                        screen.paletteEntry(screen.pixel(pictureX, pictureY));
                    expected = expectedArgb(levels.red, levels.green, levels.blue);
                }
                if (shown.at(x, y) != expected && ++wrong <= 5) {
                    ADD_FAILURE() << "window pixel " << x << ", " << y;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    };
    struct ScaleCase {
        int windowWidthPx, windowHeightPx;
        SDL_Rect picture;
    };
    const ScaleCase cases[] = {
        {640, 480, {0, 0, 640, 480}},      {1280, 960, {0, 0, 1280, 960}},  // 2
        {1400, 1000, {60, 20, 1280, 960}},  // 2, with bars (1400 - 1280) / 2, (1000 - 960) / 2
        {1920, 1440, {0, 0, 1920, 1440}},   // 3
        {2560, 1920, {0, 0, 2560, 1920}},   // 4
    };
    int colour = 0;
    for (const ScaleCase& scaleCase : cases) {
        SCOPED_TRACE(::testing::Message()
                     << scaleCase.windowWidthPx << " x " << scaleCase.windowHeightPx);
        resizeWindow(scaleCase.windowWidthPx, scaleCase.windowHeightPx);
        checkWindow(scaleCase.picture);
        // The first and last rows and one between, each in a colour unlike its neighbours'.
        colour = (colour + 5) % paletteSize;
        screen.drawLine(0, 0, screenWidthPx - 1, 0, colour);
        screen.setPixel(320, 200, (colour + 1) % paletteSize);
        screen.drawLine(0, 479, screenWidthPx - 1, 479, (colour + 2) % paletteSize);
        checkWindow(scaleCase.picture);
        screen.setPaletteEntry(colour, paletteColour(colour * 4, 63 - colour * 4, 31));
        checkWindow(scaleCase.picture);
    }
}

// ---------------------------------------------------------------- the window itself

TEST_F(SdlWindowTest, ShowOpensTheWindowTheProgramAsksFor) {
    EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow()), "LUMEPATH");
    const Uint32 flags = SDL_GetWindowFlags(sdlWindow());
    EXPECT_NE(flags & SDL_WINDOW_RESIZABLE, 0u);
    EXPECT_NE(flags & SDL_WINDOW_ALLOW_HIGHDPI, 0u);
    int widthPx = 0;
    int heightPx = 0;
    SDL_GetWindowMinimumSize(sdlWindow(), &widthPx, &heightPx);
    EXPECT_EQ(widthPx, 640);
    EXPECT_EQ(heightPx, 480);
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    SDL_GetWindowSize(sdlWindow(), &widthPx, &heightPx);
    EXPECT_EQ((WindowSizePx{widthPx, heightPx}), defaultWindowSize({usable.w, usable.h}));
}

TEST_F(SdlWindowTest, NamedRendererIsTaken) {
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(renderer(), &info), 0);
    EXPECT_STREQ(info.name, "software");  // what the tests name through SDL's hint
}

TEST_F(SdlWindowTest, HideLeavesNothingBehindAndCanBeRepeated) {
    window.hide();
    EXPECT_EQ(window.windowId(), 0u);
    EXPECT_EQ(window.audioDeviceId(), 0u);
    EXPECT_EQ(SDL_WasInit(0), 0u);
    window.hide();
    window.collectKeys();  // harmless once hidden
    ringBell();
    EXPECT_EQ(SDL_WasInit(0), 0u);

    showHeadless(window, screen);  // and the window can come back
    EXPECT_NE(window.windowId(), 0u);
}

TEST_F(SdlWindowTest, BellOpensTheSoundOnlyWhileATonePlays) {
    // Nothing of the sound system runs before the first bell.
    EXPECT_EQ(window.audioDeviceId(), 0u);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    ringBell();
    const SDL_AudioDeviceID device = window.audioDeviceId();
    ASSERT_NE(device, 0u);
    EXPECT_GT(SDL_GetQueuedAudioSize(device), 0u);
    for (int i = 0; i < 50; ++i) {
        screen.ringBell();
    }
    window.present(screen);
    // 80 ms of 48 kHz 16-bit mono is 7680 bytes; a burst must not pile up.
    EXPECT_LE(SDL_GetQueuedAudioSize(device), 7680u * 3 / 2);

    // While the tone plays the waits have a limit, so that they end by
    // themselves with no event; the device and the sound system are closed
    // once it has played. (A wait without a limit is counted and made to
    // return at once here, so that the fault shows instead of hanging.)
    const SdlWaits before = sdlWaits;
    sdlWaits.unlimitedReturnAtOnce = true;
    for (int wait = 0; wait < 1000 && window.audioDeviceId() != 0; ++wait) {
        window.awaitInput();
    }
    sdlWaits.unlimitedReturnAtOnce = false;
    EXPECT_EQ(window.audioDeviceId(), 0u);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(sdlWaits.unlimited - before.unlimited, 0);
    EXPECT_GT(sdlWaits.limited - before.limited, 0);
    EXPECT_LE(sdlWaits.longestLimitMs, 1000);

    ringBell();  // and the next bell opens it again
    EXPECT_NE(window.audioDeviceId(), 0u);
}

TEST(SdlWindowWithoutSound, OpensAndRingsWithoutAnAudioDevice) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    Screen screen;
    screen.open();
    SdlWindow window;
    showHeadless(window, screen);
    EXPECT_NE(window.windowId(), 0u);
    screen.ringBell();
    window.present(screen);  // flashes the window instead, where the driver can
    screen.ringBell();
    window.present(screen);  // without trying the sound system again
    EXPECT_EQ(window.audioDeviceId(), 0u);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    window.hide();
}

TEST(SdlWindowWithoutVideo, ShowFailsAndLeavesNothingOpen) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    Screen screen;
    screen.open();
    SdlWindow window;
    EXPECT_THROW(window.show(screen), WindowUnavailable);
    EXPECT_EQ(window.windowId(), 0u);
    EXPECT_EQ(SDL_WasInit(0), 0u);
    window.collectKeys();  // nothing to collect from, and no failure either
    EXPECT_FALSE(window.endRequested());
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // SDL never started, so nothing else forgets it
}

}  // namespace
}  // namespace lumepath
