// The one line editor through which every question is answered.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "display/screen.h"

namespace lumepath {

// Longest line the editor holds; a further character is refused with the bell.
inline constexpr std::size_t maxLineLength = 255;

// Writes prompt, "? " and the edited line at the text cursor in the current
// text colour, and returns the answer taken from the line once Enter is
// pressed. Raises ProgramEnd for Ctrl+C (and when the window is closed).
std::string promptLine(Screen& screen, std::string_view prompt);

// The main screen asks its questions (quit, load, save) on row 28 from
// column 2, in the question's own colour, over whatever the row showed.
std::string askOnQuestionRow(Screen& screen, int colour, std::string_view prompt);
// Blanks columns 2 to 50 of row 28 after a question; the cursor ends at
// column 1 of row 29. The blanks stay until the next full redraw.
void blankQuestionRow(Screen& screen);

// The answer held by a finished line: leading blanks skipped, then either the
// text inside a leading pair of double quotes (only blanks may follow the
// closing one; a missing closing quote takes the rest of the line) or the rest
// without trailing blanks, which may hold no comma. nullopt means the line
// must be asked again.
std::optional<std::string> answerFromLine(std::string_view line);

}  // namespace lumepath
