// LUMEPATH in a web browser: the same program as the desktop one, shown by the
// page instead of a window and working in a folder that the browser keeps.
#include <emscripten.h>

#include <string>

#include "app/program.h"
#include "tools/screen_text.h"
#include "web/browser_host.h"

namespace {

// Mounts the browser-kept folder, reads it back from storage (filling it with
// the examples on the first visit) and makes it the current directory.
EM_ASYNC_JS(void, pageOpenFolder, (), { await Module.page.openFolder(); });
EM_JS(void, pageProgramEnded, (), { Module.page.programEnded(); });

// One program per page: the screen outlives the run so that the page can
// still read the last picture's text after the program has ended.
lumepath::BrowserHost host;
lumepath::Screen screen(&host);

// What the page asks of the program: the name of the design in use (for its
// download button) and the screen read back as text (for its tests).
const lumepath::ViewState* runningView = nullptr;
std::string answerText;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* lumepath_current_file_name() {
    answerText = runningView != nullptr ? runningView->currentFileName : std::string{};
    return answerText.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* lumepath_screen_text() {
    answerText = lumepath::screenText(screen);
    return answerText.c_str();
}
}

int main() {
    pageOpenFolder();
    // The view record lives in runProgram for the whole run; a save under a
    // new name changes its file name without a redraw, so the page reads it
    // through this reference rather than from a copy taken at the last redraw.
    const int status = lumepath::runProgram(
        screen, [](const lumepath::Design&, const lumepath::ViewState& view,
                   const lumepath::DerivedQuantities&) { runningView = &view; });
    runningView = nullptr;
    pageProgramEnded();
    return status;
}
