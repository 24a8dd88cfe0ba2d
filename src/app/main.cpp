// LUMEPATH: the program takes no arguments and no settings; it works in the
// current directory, in a window.
#include <cstdio>

#include "app/program.h"
#include "window/sdl_window.h"

int main() {
    lumepath::SdlWindow window;
    lumepath::Screen screen(&window);
    try {
        return lumepath::runProgram(screen);
    } catch (const lumepath::WindowUnavailable& problem) {
        std::fprintf(stderr, "lumepath: cannot open the window: %s\n", problem.what());
        return 1;
    }
}
