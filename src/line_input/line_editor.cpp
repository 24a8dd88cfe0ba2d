// The editing keys: typing in overwrite or insert mode, deleting, moving by
// characters and by words, and the line length limit. A key text is decoded
// once here and the line stays in code points.
#include "line_input/line_editor.h"

#include <optional>
#include <string>

#include "core/key_texts.h"
#include "core/utf8.h"

namespace lumepath {
namespace {

// Words are runs of letters and digits. Every code point past ASCII counts as
// a letter, so that accented names are not split into pieces.
bool isWordCharacter(char32_t codePoint) {
    return (codePoint >= U'0' && codePoint <= U'9') || (codePoint >= U'A' && codePoint <= U'Z') ||
           (codePoint >= U'a' && codePoint <= U'z') || codePoint > 0x7F;
}

// The character a key stands for, if it is a single printable code point in
// well-formed UTF-8: the strict decoder's one code point, encoded again,
// gives back the very bytes of the key only then.
std::optional<char32_t> typedCharacter(std::string_view key) {
    const std::u32string decoded = decodeUtf8(key);
    if (decoded.size() != 1 || isControlCodePoint(decoded[0]) || encodeUtf8(decoded[0]) != key) {
        return std::nullopt;
    }
    return decoded[0];
}

// False when the line is full and the character has no place.
bool typeCharacter(EditedLine& line, char32_t codePoint) {
    if (line.mode == EditMode::Overwrite && line.cursor < line.text.size()) {
        line.text[line.cursor++] = codePoint;
        return true;
    }
    if (line.text.size() >= maxLineLength) {
        return false;
    }
    line.text.insert(line.cursor++, 1, codePoint);
    return true;
}

bool typeTab(EditedLine& line) {
    constexpr std::size_t tabWidth = 8;
    const std::size_t blanks = tabWidth - line.cursor % tabWidth;
    for (std::size_t blank = 0; blank < blanks; ++blank) {
        if (!typeCharacter(line, U' ')) {
            return false;
        }
    }
    return true;
}

KeyEffect typed(bool fitted) {
    return fitted ? KeyEffect::Edited : KeyEffect::Refused;
}

void deleteBeforeCursor(EditedLine& line) {
    if (line.cursor > 0) {
        line.text.erase(--line.cursor, 1);
    } else if (!line.text.empty()) {
        line.text.erase(0, 1);
    }
}

void deleteUnderCursor(EditedLine& line) {
    if (line.cursor < line.text.size()) {
        line.text.erase(line.cursor, 1);
    }
}

std::size_t previousWordStart(const EditedLine& line) {
    std::size_t position = line.cursor;
    while (position > 0 && !isWordCharacter(line.text[position - 1])) {
        --position;
    }
    while (position > 0 && isWordCharacter(line.text[position - 1])) {
        --position;
    }
    return position;
}

std::size_t nextWordStart(const EditedLine& line) {
    std::size_t position = line.cursor;
    while (position < line.text.size() && isWordCharacter(line.text[position])) {
        ++position;
    }
    while (position < line.text.size() && !isWordCharacter(line.text[position])) {
        ++position;
    }
    return position;
}

// The keys without a character. The cursor movements and the deletions to the
// end of the line leave insert mode, as a fresh start on the line would.
KeyEffect applyScanKey(EditedLine& line, std::string_view key) {
    if (key == keys::insert) {
        line.mode = line.mode == EditMode::Insert ? EditMode::Overwrite : EditMode::Insert;
        return KeyEffect::Edited;
    }
    if (key == keys::del) {
        deleteUnderCursor(line);
        return KeyEffect::Edited;
    }
    if (key == keys::up || key == keys::down || key == keys::ctrlHome) {
        return KeyEffect::Refused;
    }
    const bool leavesInsertMode = key == keys::left || key == keys::right || key == keys::home ||
                                  key == keys::end || key == keys::ctrlLeft ||
                                  key == keys::ctrlRight || key == keys::ctrlEnd;
    if (!leavesInsertMode) {
        return KeyEffect::Edited;  // function keys, Page Up and the like do nothing here
    }
    line.mode = EditMode::Overwrite;
    if (key == keys::left) {
        line.cursor -= line.cursor > 0 ? 1 : 0;
    } else if (key == keys::right) {
        if (line.cursor < line.text.size()) {
            ++line.cursor;
        } else {
            return typed(typeCharacter(line, U' '));
        }
    } else if (key == keys::home) {
        line.cursor = 0;
    } else if (key == keys::end) {
        line.cursor = line.text.size();
    } else if (key == keys::ctrlLeft) {
        line.cursor = previousWordStart(line);
    } else if (key == keys::ctrlRight) {
        line.cursor = nextWordStart(line);
    } else {
        line.text.erase(line.cursor);
    }
    return KeyEffect::Edited;
}

}  // namespace

KeyEffect applyKey(EditedLine& line, std::string_view key) {
    if (key == keys::enter) {
        return KeyEffect::Finished;
    }
    if (key == keys::ctrlC) {
        return KeyEffect::Cancelled;
    }
    if (key == keys::backspace) {
        deleteBeforeCursor(line);
        return KeyEffect::Edited;
    }
    if (key == keys::tab) {
        return typed(typeTab(line));
    }
    if (key == keys::escape) {
        line = EditedLine{};
        return KeyEffect::Edited;
    }
    if (key.size() == 2 && key[0] == '\0') {
        return applyScanKey(line, key);
    }
    const std::optional<char32_t> character = typedCharacter(key);
    if (!character) {
        return KeyEffect::Edited;  // other control characters and multi-character texts
    }
    return typed(typeCharacter(line, *character));
}

}  // namespace lumepath
