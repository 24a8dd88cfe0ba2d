// The L key: a confirmation on row 28 before the file list replaces the
// main screen and the design in use.
#include "app/load_command.h"

#include <string>

#include "app/questions.h"

namespace lumepath {

Task<KeyOutcome> confirmLoad(Screen& screen, KeyWait& keys) {
    const std::string answer = co_await askAndBlankQuestionRow(screen, keys, confirmationColour,
                                                               "Definitely open file (Y/N) ");
    co_return isYes(answer) ? KeyOutcome::SelectFile : KeyOutcome::KeepPolling;
}

}  // namespace lumepath
