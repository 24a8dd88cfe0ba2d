// The one kind of failure: whatever cannot go on raises it where it happens,
// and only the failure route (back to the file-name prompt) catches it.
#pragma once

#include <exception>

namespace lumepath {

// It deliberately carries no message: the program never tells the user what
// failed, it only returns to the file-name prompt.
class ProgramFailure final : public std::exception {
  public:
    const char* what() const noexcept override { return "LUMEPATH program failure"; }
};

}  // namespace lumepath
