// The program's two ways out of whatever it is doing: a failure, which the
// file-name prompt absorbs, and an ending, which closes the display and exits.
#pragma once

#include <exception>

namespace lumepath {

// Raised where a file operation, a formula or a display call cannot go on.
// It deliberately carries no message: the program never tells the user what
// failed, it only returns to the file-name prompt.
class ProgramFailure final : public std::exception {
  public:
    const char* what() const noexcept override { return "LUMEPATH program failure"; }
};

// Raised when the user ends the program from inside a question (Ctrl+C) or the
// window is closed. Kept apart from ProgramFailure so that no failure handler
// can swallow an ending by accident.
struct ProgramEnd {};

}  // namespace lumepath
