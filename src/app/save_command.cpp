// The save flow of the S key: overwrite the file in use, save under a new
// name, or cancel, on row 28 of the main screen without redrawing it.
#include "app/save_command.h"

#include <string>

#include "app/questions.h"
#include "core/palette.h"
#include "core/utf8.h"
#include "folder/design_save.h"

namespace lumepath {
namespace {

constexpr int statusColour = palette::white;
constexpr int statusRow = 1;
constexpr int statusColumn = 35;

enum class SaveChoice { Overwrite, NewName, Cancel, AskAgain };

SaveChoice saveChoiceOf(const std::string& answer) {
    if (answer == "O" || answer == "o") {
        return SaveChoice::Overwrite;
    }
    if (answer == "N" || answer == "n") {
        return SaveChoice::NewName;
    }
    if (answer == "E" || answer == "e") {
        return SaveChoice::Cancel;
    }
    return SaveChoice::AskAgain;
}

// The main screen shows the name from column 36; the status starts one column
// further left, and six blanks wipe the tail of a slightly longer old name.
void showSavedName(Screen& screen, const std::string& name) {
    screen.setTextColour(statusColour);
    screen.moveCursor(statusRow, statusColumn);
    screen.writeText(name);
    screen.writeLine(std::string(6, ' '));
}

// Asks for names until one is written or the user cancels. A failed write
// changes nothing and asks again, so the design is never lost to a bad name.
Task<> saveUnderNewName(Screen& screen, KeyWait& keys, Folder& folder, const Design& design,
                        ViewState& view) {
    for (;;) {
        const std::string name = co_await askAndBlankQuestionRow(
            screen, keys, fileNameQuestionColour, "Save as.. or (E)sc.");
        if (saveChoiceOf(name) == SaveChoice::Cancel) {
            co_return;
        }
        // One character is taken as a slip at the menu, never as a file name.
        if (codePointCount(name) == 1) {
            continue;
        }
        if (writeDesignFile(folder, name, design) == WriteOutcome::Written) {
            view.currentFileName = name;
            showSavedName(screen, name);
            co_return;
        }
    }
}

}  // namespace

Task<KeyOutcome> saveDesign(Screen& screen, KeyWait& keys, Folder& folder, const Design& design,
                            ViewState& view) {
    for (;;) {
        const std::string answer = co_await askAndBlankQuestionRow(screen, keys, confirmationColour,
                                                                   "(O)verwrite (N)ew (E)sc ");
        switch (saveChoiceOf(answer)) {
            case SaveChoice::Overwrite:
                if (writeDesignFile(folder, view.currentFileName, design) ==
                    WriteOutcome::Written) {
                    showSavedName(screen, view.currentFileName);
                    co_return KeyOutcome::KeepPolling;
                }
                // The file in use can no longer be written: offer another name.
                co_await saveUnderNewName(screen, keys, folder, design, view);
                co_return KeyOutcome::KeepPolling;
            case SaveChoice::NewName:
                co_await saveUnderNewName(screen, keys, folder, design, view);
                co_return KeyOutcome::KeepPolling;
            case SaveChoice::Cancel:
                co_return KeyOutcome::KeepPolling;
            case SaveChoice::AskAgain:
                break;
        }
    }
}

}  // namespace lumepath
