// The line editor behind every question, without a screen: a line of code
// points with its cursor and mode, and what one key text does to it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lumepath {

// Longest line the editor holds; a further character is refused with the bell.
inline constexpr std::size_t maxLineLength = 255;

enum class EditMode { Overwrite, Insert };

struct EditedLine {
    std::u32string text;
    std::size_t cursor = 0;  // 0 to text.size()
    EditMode mode = EditMode::Overwrite;
};

// Edited: the line stands as the key left it, which for a key without a use
// here is unchanged. Refused: a character did not fit, the bell sounds.
// Finished: Enter. Cancelled: Ctrl+C. The last two leave the line as it was.
enum class KeyEffect { Edited, Refused, Finished, Cancelled };

KeyEffect applyKey(EditedLine& line, std::string_view key);

}  // namespace lumepath
