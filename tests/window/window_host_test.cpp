// The window's host loop with the program in it, headless: keys that wait
// are fed before anything is presented, and the picture is presented once no
// key is waiting. Presents are counted by wrapping SDL's at link time
// (tests/CMakeLists.txt).
#include "window/window_host.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "display/screen_text.h"
#include "folder/posix_folder.h"
#include "support/working_directory.h"

namespace {

int presents = 0;
// Called with the number of the present just made, on the loop's thread.
void (*afterPresent)(int) = nullptr;

}  // namespace

extern "C" void __real_SDL_RenderPresent(SDL_Renderer* renderer);

extern "C" void __wrap_SDL_RenderPresent(SDL_Renderer* renderer) {
    __real_SDL_RenderPresent(renderer);
    ++presents;
    if (afterPresent != nullptr) {
        afterPresent(presents);
    }
}

namespace lumepath {
namespace {

void pushText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    SDL_PushEvent(&event);
}

void pushCtrlC() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = SDL_SCANCODE_C;
    event.key.keysym.sym = SDLK_c;
    event.key.keysym.mod = KMOD_LCTRL;
    SDL_PushEvent(&event);
}

// Three letters typed faster than the program takes them: one present for
// all three (after the window's first, of the screen before the start), and
// the picture presented is the one with all three echoed. Ctrl+C at the
// prompt, sent once that present is made, ends the program.
TEST(WindowHost, PresentsOnceNoKeyWaits) {
    testing::TemporaryWorkingDirectory directory;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    Screen screen;
    PosixFolder folder;
    Program program(screen, folder);
    SdlWindow window;
    window.show(screen);
    presents = 0;
    pushText("a");
    pushText("b");
    pushText("c");
    static std::string shownAtTheFirstPresent;
    static const Screen* shown = nullptr;
    shown = &screen;
    afterPresent = [](int count) {
        if (count == 1) {
            shownAtTheFirstPresent = screenText(*shown);
            pushCtrlC();
        }
    };
    const int status = runInWindow(window, screen, program);
    afterPresent = nullptr;
    window.hide();
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(program.ended());
    EXPECT_EQ(presents, 1);
    EXPECT_NE(shownAtTheFirstPresent.find("abc"), std::string::npos) << shownAtTheFirstPresent;
}

}  // namespace
}  // namespace lumepath
