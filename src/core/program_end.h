// The user's request to end the program: Ctrl+C at a question, or the window
// closed. It is not an exception class on purpose, so that no failure handler
// (catching std::exception or ProgramFailure) can swallow an ending by accident.
#pragma once

namespace lumepath {

struct ProgramEnd {};

}  // namespace lumepath
