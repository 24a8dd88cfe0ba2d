// The L key: a confirmation on row 28 before the file list replaces the
// main screen and the design in use.
#include "app/load_command.h"

#include <string>

#include "app/questions.h"

namespace lumepath {

KeyOutcome confirmLoad(Screen& screen) {
    const std::string answer =
        askAndBlankQuestionRow(screen, confirmationColour, "Definitely open file (Y/N) ");
    return isYes(answer) ? KeyOutcome::SelectFile : KeyOutcome::KeepPolling;
}

}  // namespace lumepath
