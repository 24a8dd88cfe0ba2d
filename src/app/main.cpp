// LUMEPATH: the program takes no arguments and no settings; it works in the
// current directory, in a window. A signal that ended it gives the status a
// shell reports for a process killed by that signal, so that no script or
// supervisor takes the ending for a success.
#include <cstdio>

#include "app/program.h"
#include "window/sdl_window.h"

int main() {
    lumepath::SdlWindow window;
    lumepath::Screen screen(&window);
    try {
        const int status = lumepath::runProgram(screen);
        const int signal = window.endingSignal();
        return signal != 0 ? 128 + signal : status;
    } catch (const lumepath::WindowUnavailable& problem) {
        std::fprintf(stderr, "lumepath: cannot open the window: %s\n", problem.what());
        return 1;
    }
}
