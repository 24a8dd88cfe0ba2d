// Start-up, the main cycle, and the one place where failures are caught.
#include "app/program.h"

#include <string>
#include <utility>

#include "app/commands.h"
#include "app/file_selection.h"
#include "core/key_texts.h"
#include "core/palette.h"
#include "core/program_end.h"
#include "core/program_failure.h"
#include "panel/diagram_input.h"
#include "panel/text_panel.h"

namespace lumepath {

namespace {

// Where the main program resumes after a step or after a failure.
enum class Stage { StartupListing, FileListScreen, FilePrompt, MainScreen };

// Raised where the flow waits at the listing's prompt when the folder has
// changed under it. Not an exception class, so that no failure handler
// takes it for a failure.
struct ListingChanged {};

// Runs the main screen from a full redraw until a key command leaves it.
// Returns false when the user quit, true for a confirmed Load.
Task<bool> runMainScreen(Screen& screen, KeyWait& keys, Folder& folder, Design& design,
                         ViewState& view, DerivedQuantities& derived,
                         const RedrawObserver& afterRedraw) {
    for (;;) {
        redrawMainScreen(screen, design, view, derived);
        if (afterRedraw) {
            afterRedraw(design, view, derived);
        }
        for (;;) {
            const std::string key = co_await keys.next();
            const KeyOutcome outcome =
                co_await handleKey(screen, keys, folder, key, design, view, derived);
            if (outcome == KeyOutcome::RedrawAll) {
                break;
            }
            if (outcome == KeyOutcome::SelectFile) {
                co_return true;
            }
            if (outcome == KeyOutcome::EndProgram) {
                co_return false;
            }
        }
    }
}

Task<int> programFlow(Screen& screen, KeyWait& keys, Folder& folder, Design& design,
                      ViewState& view, DerivedQuantities& derived,
                      const RedrawObserver& afterRedraw, bool& listingShown) {
    try {
        screen.open();
        screen.setPaletteEntry(palette::grey, palette::greyLevels);

        // From here on every failure leads back to the file-name prompt.
        Stage stage = Stage::StartupListing;
        for (;;) {
            try {
                if (stage == Stage::StartupListing) {
                    stage = Stage::FilePrompt;  // also where a failed listing goes on
                    listingShown = true;
                    screen.clear();
                    screen.writeLine("Available files");
                    screen.writeLine("---------------");
                    listDirectory(screen, folder);
                } else if (stage == Stage::FileListScreen) {
                    stage = Stage::FilePrompt;
                    listingShown = true;
                    showFileList(screen, folder);
                }
                if (stage == Stage::FilePrompt) {
                    co_await selectDesignFile(screen, keys, folder, design, view.currentFileName);
                    stage = Stage::MainScreen;
                }
                listingShown = false;
                const bool loadAnother = co_await runMainScreen(screen, keys, folder, design, view,
                                                                derived, afterRedraw);
                if (!loadAnother) {
                    break;
                }
                stage = Stage::FileListScreen;
            } catch (const ProgramFailure&) {
                // No message and no clearing: the prompt appears where the
                // text cursor stands, in the colour last set. A design file
                // that was open has been closed by its owner on the way out.
                stage = Stage::FilePrompt;
            } catch (const ListingChanged&) {
                stage = Stage::StartupListing;
            }
        }
    } catch (const ProgramEnd&) {
        // Ctrl+C at a question: end as a Quit does.
    }
    screen.close();
    co_return 0;
}

}  // namespace

void redrawMainScreen(Screen& screen, const Design& design, const ViewState& view,
                      DerivedQuantities& derived) {
    screen.clear();
    drawTextPanel(screen, design, view.currentFileName, view.raysShown, derived);
    drawDiagram(screen, diagramInput(design, view.raysShown, derived));
    drawSelectionMarker(screen, view);
}

Program::Program(Screen& screen, Folder& folder, RedrawObserver afterRedraw)
    : screen_(screen),
      folder_(folder),
      afterRedraw_(std::move(afterRedraw)),
      flow_(programFlow(screen_, keys_, folder_, design_, view_, derived_, afterRedraw_,
                        listingShown_)) {}

StepOutcome Program::start() {
    if (!started_) {
        started_ = true;
        flow_.start();
    }
    return runUntilWait();
}

StepOutcome Program::feedKey(std::string_view keyText) {
    if (!keyText.empty() && keys_.waiting()) {
        if (listingShown_) {
            // Each Enter at the prompt ends a line: the prompt asks afresh.
            if (keyText == keys::enter) {
                lineKeys_.clear();
            } else {
                lineKeys_.emplace_back(keyText);
            }
        }
        keys_.deliver(std::string(keyText));
    }
    return runUntilWait();
}

bool Program::relistFiles() {
    if (ended_ || !listingShown_ || !keys_.waiting()) {
        return false;
    }
    const std::vector<std::string> typed = std::exchange(lineKeys_, {});
    keys_.interrupt(std::make_exception_ptr(ListingChanged{}));
    for (const std::string& key : typed) {
        feedKey(key);
    }
    runUntilWait();
    return true;
}

StepOutcome Program::runUntilWait() {
    if (!ended_ && flow_.done()) {
        ended_ = true;
        status_ = flow_.result();  // rethrows what no failure route caught
    }
    return {ended_, status_};
}

}  // namespace lumepath
