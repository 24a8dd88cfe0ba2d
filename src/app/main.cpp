// LUMEPATH: the program takes no arguments and no settings; it works in the
// current directory, in a window. The window's loop is the program's host: it
// sleeps until SDL has an event, feeds the keys to the program one by one and
// presents the picture once no key is waiting to change it again. A signal
// that ended it gives the status a shell reports for a process killed by that
// signal, so that no script or supervisor takes the ending for a success.
#include <cstdio>
#include <string>

#include "app/program.h"
#include "folder/posix_folder.h"
#include "window/sdl_window.h"

namespace {

// Runs the program in the open window until it ends or the window asks it to;
// returns the program's status, 0 when the window ended it.
int runInWindow(lumepath::SdlWindow& window, lumepath::Screen& screen, lumepath::Program& program) {
    lumepath::StepOutcome outcome = program.start();
    for (;;) {
        for (int bell = 0; bell < outcome.bells; ++bell) {
            window.bell();
        }
        outcome.bells = 0;
        if (outcome.ended) {
            return outcome.status;
        }
        // A request to end is looked at only between two keys, so that a
        // save in progress always runs to its end first.
        if (window.endRequested()) {
            return 0;
        }
        window.collectKeys(screen);
        const std::string key = window.takeKey();
        if (key.empty()) {
            window.awaitInput(screen);
            continue;
        }
        outcome = program.feedKey(key);
    }
}

}  // namespace

int main() {
    lumepath::SdlWindow window;
    lumepath::Screen screen;
    lumepath::PosixFolder folder;
    lumepath::Program program(screen, folder);
    try {
        window.show(screen);
        const int status = runInWindow(window, screen, program);
        window.hide();
        const int signal = window.endingSignal();
        return signal != 0 ? 128 + signal : status;
    } catch (const lumepath::WindowUnavailable& problem) {
        std::fprintf(stderr, "lumepath: cannot open the window: %s\n", problem.what());
        return 1;
    }
}
