// Asking a question on the screen: the prompt, the echo of the line editor
// and the answer taken from the finished line.
#pragma once

#include <string>
#include <string_view>

#include "core/key_wait.h"
#include "core/task.h"
#include "display/screen.h"
// Callers of promptLine meet the editor's line limit and the answer rule too.
#include "line_input/line_answer.h"
#include "line_input/line_editor.h"

namespace lumepath {

// Writes prompt, "? " and the edited line at the text cursor in the current
// text colour, and returns the answer taken from the line once Enter is
// pressed. Raises ProgramEnd for Ctrl+C.
Task<std::string> promptLine(Screen& screen, KeyWait& keys, std::string_view prompt);

}  // namespace lumepath
