// The questions of the main screen: asked on row 28 over whatever the row
// shows, in the question's own colour, and blanked again afterwards.
#pragma once

#include <string>
#include <string_view>

#include "core/key_wait.h"
#include "core/palette.h"
#include "core/task.h"
#include "display/screen.h"

namespace lumepath {

// Questions that end or replace something (quit, load, overwrite).
inline constexpr int confirmationColour = palette::lightRed;
// The question for a new file name.
inline constexpr int fileNameQuestionColour = palette::lightGreen;

// Asks prompt on row 28 from column 2 in colour and returns the answer.
Task<std::string> askOnQuestionRow(Screen& screen, KeyWait& keys, int colour,
                                   std::string_view prompt);

// Blanks columns 2 to 50 of row 28 after a question; the cursor ends at
// column 1 of row 29. The blanks stay until the next full redraw.
void blankQuestionRow(Screen& screen);

// The two together, for a question whose row is blanked whatever the answer.
Task<std::string> askAndBlankQuestionRow(Screen& screen, KeyWait& keys, int colour,
                                         std::string_view prompt);

// Y or y, and nothing else, confirms.
bool isYes(std::string_view answer);

}  // namespace lumepath
