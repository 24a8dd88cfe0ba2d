// The rule that turns a finished line into the answer to a question.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumepath {

// The answer held by a finished line: leading blanks skipped, then either the
// text inside a leading pair of double quotes (only blanks may follow the
// closing one; a missing closing quote takes the rest of the line) or the rest
// without trailing blanks, which may hold no comma. nullopt means the line
// must be asked again.
std::optional<std::string> answerFromLine(std::string_view line);

}  // namespace lumepath
