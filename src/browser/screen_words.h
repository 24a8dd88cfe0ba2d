// The screen in words, for the page's live region and its text mirror: what
// the program shows, taken from its own state (the design, the view, the
// figures of the last redraw, the folder's deeds) rather than from the
// picture. The page turns it into sentences and tells what changed.
#pragma once

#include <string>

#include "app/view_state.h"
#include "browser/folder_watch.h"
#include "core/design.h"
#include "display/screen.h"
#include "optics/optics.h"

namespace lumepath {

// The question on the main screen's question row: where its prompt ends, so
// that the answer typed after it can be told apart. Noted after every key.
struct QuestionWatch {
    std::string prompt;    // empty while no question is asked
    int answerColumn = 0;  // where the answer starts
};

// What the page's words are made from. derived is that of the last redraw,
// and null while no main screen has been drawn.
struct ScreenState {
    const Screen& screen;
    const Design& design;
    const ViewState& view;
    const DerivedQuantities* derived;
    const QuestionWatch& question;
    const FolderDeeds& deeds;
    bool ended;
};

// Whether the main screen (rather than a listing or the file-name prompt)
// is on the screen.
bool mainScreenShown(const Screen& screen);

// Called after each key: notes the prompt of a question that has just been
// asked, and forgets it once the question row is blank again.
void noteQuestion(QuestionWatch& watch, const Screen& screen);

// A JSON object: "at" (main, question, prompt or ended), and by that
// "row" (the selected row in words, with its value and unit and what it
// sets), "screenRow" (the row of the text grid that shows it), "prism",
// "rays", "file", "question" and "answer", "line" (the line last written),
// and "saved", "notSaved", "notRead" for what the folder did.
std::string screenWords(const ScreenState& state);

}  // namespace lumepath
