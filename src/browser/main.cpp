// LUMEPATH in a web browser: the same program as the desktop one, shown by the
// page instead of a window and working in a folder that the browser keeps.
// The page is the program's host: once it has filled the folder it starts the
// program, and it hands over each key as it arrives; the program draws, and
// returns to the page before the browser paints.
#include <emscripten.h>

#include <string>
#include <string_view>

#include "app/program.h"
#include "browser/browser_host.h"
#include "browser/built_in_examples.h"
#include "browser/folder_watch.h"
#include "browser/page_api.h"
#include "browser/page_folder.h"
#include "browser/screen_words.h"
#include "core/program_failure.h"
#include "display/screen_text.h"
#include "files/design_reader.h"
#include "files/design_writer.h"

namespace {

EM_JS(void, pageProgramEnded, (), { Module.page.programEnded(); });

// One program per page: the screen outlives the run so that the page can
// still read the last picture's text after the program has ended.
lumepath::BrowserHost host;
lumepath::Screen screen;
lumepath::PageFolder folder;
// What the folder did, and the figures of the last redraw, for the page's
// words (lumepath_screen_words).
lumepath::WatchedFolder watchedFolder(folder);
lumepath::DerivedQuantities lastDerived;
lumepath::QuestionWatch question;
// The download button offers the design in use once a main screen has shown
// one; a name typed at the first prompt is not a design yet.
bool designShown = false;
lumepath::Program program(screen, watchedFolder,
                          [](const lumepath::Design&, const lumepath::ViewState&,
                             const lumepath::DerivedQuantities& derived) {
                              designShown = true;
                              lastDerived = derived;
                          });
std::string answerText;

void tellIfEnded(const lumepath::StepOutcome& outcome) {
    if (outcome.ended) {
        pageProgramEnded();
    }
}

}  // namespace

namespace lumepath {

const Design* designInUse() {
    return designShown && !program.ended() ? &program.design() : nullptr;
}

}  // namespace lumepath

extern "C" {

EMSCRIPTEN_KEEPALIVE bool lumepath_write_examples() {
    return lumepath::writeBuiltInExamples(folder);
}

EMSCRIPTEN_KEEPALIVE void lumepath_start() {
    tellIfEnded(program.start());
}

EMSCRIPTEN_KEEPALIVE void lumepath_key(const char* keyText, int size) {
    if (size <= 0 || program.ended()) {
        return;
    }
    tellIfEnded(program.feedKey(std::string_view(keyText, static_cast<std::size_t>(size))));
    lumepath::noteQuestion(question, screen);
}

EMSCRIPTEN_KEEPALIVE bool lumepath_folder_changed() {
    return program.relistFiles();
}

EMSCRIPTEN_KEEPALIVE void lumepath_present() {
    host.present(screen);
}

EMSCRIPTEN_KEEPALIVE const char* lumepath_current_file_name() {
    answerText = lumepath::designInUse() ? program.view().currentFileName : std::string{};
    return answerText.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* lumepath_design_text() {
    const lumepath::Design* design = lumepath::designInUse();
    if (!design) {
        return nullptr;
    }
    try {
        answerText = lumepath::designFileText(*design);
    } catch (const lumepath::ProgramFailure&) {
        return nullptr;
    }
    // The page takes the text up to its NUL: a design holding one has no text.
    return answerText.find('\0') == std::string::npos ? answerText.c_str() : nullptr;
}

EMSCRIPTEN_KEEPALIVE bool lumepath_design_unsaved() {
    const lumepath::Design* design = lumepath::designInUse();
    if (!design) {
        return false;
    }
    try {
        lumepath::Design saved;
        folder.readDesign(program.view().currentFileName, saved);
        return lumepath::designFileText(saved) != lumepath::designFileText(*design);
    } catch (const lumepath::ProgramFailure&) {
        return true;
    }
}

EMSCRIPTEN_KEEPALIVE const char* lumepath_design_fault(const char* bytes, int size) {
    lumepath::Design design;
    try {
        lumepath::readDesignText(std::string_view(bytes, static_cast<std::size_t>(size)), design);
        answerText.clear();
    } catch (const lumepath::ProgramFailure& failure) {
        answerText = failure.what();
    }
    return answerText.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* lumepath_screen_text() {
    answerText = lumepath::screenText(screen);
    return answerText.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* lumepath_screen_words() {
    const lumepath::FolderDeeds deeds = watchedFolder.takeDeeds();
    answerText = lumepath::screenWords({screen, program.design(), program.view(),
                                        designShown ? &lastDerived : nullptr, question, deeds,
                                        program.ended()});
    return answerText.c_str();
}

EMSCRIPTEN_KEEPALIVE void lumepath_set_high_contrast(bool on) {
    host.setHighContrast(screen, on);
}
}
