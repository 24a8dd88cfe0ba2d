// Start-up, the main cycle, and the one place where failures are caught.
#include "app/program.h"

#include "app/commands.h"
#include "app/diagram_input.h"
#include "core/palette.h"
#include "core/program_end.h"
#include "core/program_failure.h"
#include "files/file_selection.h"
#include "panel/text_panel.h"

namespace lumepath {

namespace {

// Where the main program resumes after a step or after a failure.
enum class Stage { StartupListing, FileListScreen, FilePrompt, MainScreen };

// Runs the main screen from a full redraw until a key command leaves it.
// Returns false when the user quit, true for a confirmed Load.
bool runMainScreen(Screen& screen, Design& design, ViewState& view, DerivedQuantities& derived,
                   const RedrawObserver& afterRedraw) {
    for (;;) {
        redrawMainScreen(screen, design, view, derived);
        if (afterRedraw) {
            afterRedraw(design, view, derived);
        }
        for (;;) {
            const std::string key = screen.waitForKey();
            const KeyOutcome outcome = handleKey(screen, key, design, view, derived);
            if (outcome == KeyOutcome::RedrawAll) {
                break;
            }
            if (outcome == KeyOutcome::SelectFile) {
                return true;
            }
            if (outcome == KeyOutcome::EndProgram) {
                return false;
            }
        }
    }
}

}  // namespace

void redrawMainScreen(Screen& screen, const Design& design, const ViewState& view,
                      DerivedQuantities& derived) {
    screen.clear();
    drawTextPanel(screen, design, view.currentFileName, view.raysShown, derived);
    drawDiagram(screen, diagramInput(design, view.raysShown, derived));
    drawSelectionMarker(screen, view);
}

int runProgram(Screen& screen, const RedrawObserver& afterRedraw) {
    Design design;
    ViewState view;  // selection on the prism row, marker at (3, 14), axial rays
    DerivedQuantities derived;
    try {
        screen.open();
        screen.setPaletteEntry(palette::grey, palette::greyLevels);

        // From here on every failure leads back to the file-name prompt.
        Stage stage = Stage::StartupListing;
        for (;;) {
            try {
                if (stage == Stage::StartupListing) {
                    stage = Stage::FilePrompt;  // also where a failed listing goes on
                    screen.clear();
                    screen.writeLine("Available files");
                    screen.writeLine("---------------");
                    listDirectory(screen);
                } else if (stage == Stage::FileListScreen) {
                    stage = Stage::FilePrompt;
                    showFileList(screen);
                }
                if (stage == Stage::FilePrompt) {
                    selectDesignFile(screen, design, view.currentFileName);
                    stage = Stage::MainScreen;
                }
                const bool loadAnother = runMainScreen(screen, design, view, derived, afterRedraw);
                if (!loadAnother) {
                    break;
                }
                stage = Stage::FileListScreen;
            } catch (const ProgramFailure&) {
                // No message and no clearing: the prompt appears where the
                // text cursor stands, in the colour last set. A design file
                // that was open has been closed by its owner on the way out.
                stage = Stage::FilePrompt;
            }
        }
    } catch (const ProgramEnd&) {
        // Ctrl+C at a question, the window closed, or a signal: end as a Quit
        // does (the host tells a signal apart in the exit status).
    }
    screen.close();
    return 0;
}

}  // namespace lumepath
