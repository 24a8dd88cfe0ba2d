// LUMEPATH in a web browser: the same program as the desktop one, shown by the
// page instead of a window and working in a folder that the browser keeps.
// The page is the program's host: once it has opened the folder it starts the
// program, and it hands over each key as it arrives; the program draws, and
// returns to the page before the browser paints.
#include <emscripten.h>

#include <array>
#include <string>

#include "app/program.h"
#include "browser/browser_host.h"
#include "browser/built_in_examples.h"
#include "browser/link_design.h"
#include "browser/memory_files.h"
#include "browser/page_files.h"
#include "core/program_failure.h"
#include "display/screen_text.h"
#include "files/design_reader.h"
#include "files/design_writer.h"

namespace {

// A key text is one UTF-8 character (at most four bytes) or NUL and a scan code.
constexpr int keyTextCapacity = 8;

// Copies the key text the page has just taken into buffer and returns its
// length in bytes, or -1 when there is none.
EM_JS(int, pageTakeKey, (char* buffer, int capacity), {
    const bytes = Module.page.takeKey();
    if (!bytes) {
        return -1;
    }
    const length = Math.min(bytes.length, capacity);
    HEAPU8.set(bytes.subarray(0, length), buffer);
    return length;
});

EM_JS(void, pageProgramEnded, (), { Module.page.programEnded(); });

// One program per page: the screen outlives the run so that the page can
// still read the last picture's text after the program has ended.
lumepath::BrowserHost host;
lumepath::Screen screen;
// The download button offers the design in use once a main screen has shown
// one; a name typed at the first prompt is not a design yet.
bool designShown = false;
lumepath::Program program(screen, [](const lumepath::Design&, const lumepath::ViewState&,
                                     const lumepath::DerivedQuantities&) { designShown = true; });
std::string answerText;
using lumepath::linkScratchPath;

void showOutcome(const lumepath::StepOutcome& outcome) {
    host.presentIfChanged(screen);
    if (outcome.ended) {
        pageProgramEnded();
    }
}

}  // namespace

extern "C" {

// Runs the program to its first wait for a key; the folder must be open.
EMSCRIPTEN_KEEPALIVE void lumepath_start() {
    showOutcome(program.start());
}

// Writes the examples into the open folder, which the page has found empty.
EMSCRIPTEN_KEEPALIVE bool lumepath_write_examples() {
    return lumepath::writeBuiltInExamples();
}

// Takes the key the page has ready and runs the program on with it.
EMSCRIPTEN_KEEPALIVE void lumepath_feed_key() {
    std::array<char, keyTextCapacity> buffer{};
    const int length = pageTakeKey(buffer.data(), keyTextCapacity);
    if (length <= 0 || program.ended()) {
        return;
    }
    showOutcome(program.feedKey(std::string(buffer.data(), static_cast<std::size_t>(length))));
}

// What the page asks of the program: the name of the design in use (for its
// download button) and the screen read back as text (for its tests).
EMSCRIPTEN_KEEPALIVE const char* lumepath_current_file_name() {
    answerText = designShown && !program.ended() ? program.view().currentFileName : std::string{};
    return answerText.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* lumepath_screen_text() {
    answerText = lumepath::screenText(screen);
    return answerText.c_str();
}

// Writes the bytes a save would write for the design in use to the scratch
// file, for the link button and the report panel; false while no design is
// shown or it has no text form.
EMSCRIPTEN_KEEPALIVE bool lumepath_write_link_design() {
    if (!designShown || program.ended()) {
        return false;
    }
    std::string text;
    try {
        text = lumepath::designFileText(program.design());
    } catch (const lumepath::ProgramFailure&) {
        return false;
    }
    return lumepath::writeWholeMemoryFile(lumepath::pageFiles(), linkScratchPath, text) != nullptr;
}

// Whether the scratch file holds a design the program reads: an
// empty text, or why not.
EMSCRIPTEN_KEEPALIVE const char* lumepath_link_design_fault() {
    lumepath::Design design;
    try {
        lumepath::readDesignFile(linkScratchPath, design);
        answerText.clear();
    } catch (const lumepath::ProgramFailure& failure) {
        answerText = failure.what();
    }
    return answerText.c_str();
}
}
