// Taking the answer from a finished line: quotes keep blanks and commas, an
// unquoted answer is trimmed and may hold no comma.
#include "line_input/line_answer.h"

namespace lumepath {

std::optional<std::string> answerFromLine(std::string_view line) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::string{};
    }
    std::string_view rest = line.substr(first);
    if (rest.front() == '"') {
        rest.remove_prefix(1);
        const std::size_t closing = rest.find('"');
        if (closing == std::string_view::npos) {
            return std::string(rest);
        }
        if (rest.find_first_not_of(' ', closing + 1) != std::string_view::npos) {
            return std::nullopt;
        }
        return std::string(rest.substr(0, closing));
    }
    rest = rest.substr(0, rest.find_last_not_of(' ') + 1);
    if (rest.find(',') != std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(rest);
}

}  // namespace lumepath
