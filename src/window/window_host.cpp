// The window's loop: it sleeps until SDL has an event, feeds the keys to the
// program one by one and presents once no key is waiting to change the
// picture again, so that a burst of keys costs one present.
#include "window/window_host.h"

#include <csignal>
#include <cstdio>
#include <string>

#include "folder/posix_folder.h"

namespace lumepath {

int runInWindow(SdlWindow& window, Screen& screen, Program& program) {
    StepOutcome outcome = program.start();
    for (;;) {
        if (outcome.ended) {
            return outcome.status;
        }
        // A request to end is looked at only between two keys, so that a
        // save in progress always runs to its end first.
        if (window.endRequested()) {
            return 0;
        }
        window.collectKeys();
        const std::string key = window.takeKey();
        if (key.empty()) {
            window.present(screen);
            window.awaitInput();
            continue;
        }
        outcome = program.feedKey(key);
    }
}

int runWindowProgram() {
    // A save past the file-size limit is then a write that fails with EFBIG
    // and asks for another name, instead of a kill that loses the design.
    std::signal(SIGXFSZ, SIG_IGN);
    SdlWindow window;
    Screen screen;
    PosixFolder folder;
    Program program(screen, folder);
    try {
        window.show(screen);
        const int status = runInWindow(window, screen, program);
        window.hide();
        const int signal = window.endingSignal();
        return signal != 0 ? 128 + signal : status;
    } catch (const WindowUnavailable& problem) {
        std::fprintf(stderr, "lumepath: cannot open the window: %s\n", problem.what());
        return 1;
    }
}

}  // namespace lumepath
