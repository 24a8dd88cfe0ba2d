// The line editor behind every question: echo of the line as it is edited,
// the typing cursor mark, the editing keys, and the rule that turns a
// finished line into an answer or asks again.
#include "files/line_input.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/program_end.h"
#include "core/program_failure.h"
#include "core/utf8.h"

namespace lumepath {

namespace {

constexpr int questionRow = 28;
constexpr int questionColumn = 2;
constexpr std::size_t questionBlanks = 49;  // columns 2 to 50

enum class EditMode { Overwrite, Insert };

struct EditedLine {
    std::u32string text;
    std::size_t cursor = 0;  // 0 to text.size()
    EditMode mode = EditMode::Overwrite;
};

enum class LineAction { Edit, Finish, Interrupt };

struct KeyReaction {
    LineAction action = LineAction::Edit;
    bool refused = false;  // a character did not fit: the bell sounds
};

// Words are runs of letters and digits. Every code point past ASCII counts as
// a letter, so that accented names are not split into pieces.
bool isWordCharacter(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
           c > 0x7F;
}

// The character a key stands for, if it is a single printable code point in
// well-formed UTF-8.
std::optional<char32_t> typedCharacter(std::string_view key) {
    const std::u32string decoded = decodeUtf8(key);
    if (decoded.size() != 1 || isControlCodePoint(decoded[0]) || encodeUtf8(decoded[0]) != key) {
        return std::nullopt;
    }
    return decoded[0];
}

// False when the line is full and the character has no place.
bool typeCharacter(EditedLine& line, char32_t c) {
    if (line.mode == EditMode::Overwrite && line.cursor < line.text.size()) {
        line.text[line.cursor++] = c;
        return true;
    }
    if (line.text.size() >= maxLineLength) {
        return false;
    }
    line.text.insert(line.cursor++, 1, c);
    return true;
}

bool typeTab(EditedLine& line) {
    constexpr std::size_t tabWidth = 8;
    const std::size_t blanks = tabWidth - line.cursor % tabWidth;
    for (std::size_t i = 0; i < blanks; ++i) {
        if (!typeCharacter(line, U' ')) {
            return false;
        }
    }
    return true;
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
KeyReaction applyScanKey(EditedLine& line, std::string_view key) {
    if (key == keys::insert) {
        line.mode = line.mode == EditMode::Insert ? EditMode::Overwrite : EditMode::Insert;
        return {};
    }
    if (key == keys::del) {
        deleteUnderCursor(line);
        return {};
    }
    if (key == keys::up || key == keys::down || key == keys::ctrlHome) {
        return {LineAction::Edit, true};
    }
    const bool leavesInsertMode = key == keys::left || key == keys::right || key == keys::home ||
                                  key == keys::end || key == keys::ctrlLeft ||
                                  key == keys::ctrlRight || key == keys::ctrlEnd;
    if (!leavesInsertMode) {
        return {};  // function keys, Page Up and the like do nothing here
    }
    line.mode = EditMode::Overwrite;
    if (key == keys::left) {
        line.cursor -= line.cursor > 0 ? 1 : 0;
    } else if (key == keys::right) {
        if (line.cursor < line.text.size()) {
            ++line.cursor;
        } else if (!typeCharacter(line, U' ')) {
            return {LineAction::Edit, true};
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
    return {};
}

KeyReaction applyKey(EditedLine& line, std::string_view key) {
    if (key == keys::enter) {
        return {LineAction::Finish};
    }
    if (key == keys::ctrlC) {
        return {LineAction::Interrupt};
    }
    if (key == keys::backspace) {
        deleteBeforeCursor(line);
        return {};
    }
    if (key == keys::tab) {
        return {LineAction::Edit, !typeTab(line)};
    }
    if (key == keys::escape) {
        line.text.clear();
        line.cursor = 0;
        line.mode = EditMode::Overwrite;
        return {};
    }
    if (key.size() == 2 && key[0] == '\0') {
        return applyScanKey(line, key);
    }
    const std::optional<char32_t> c = typedCharacter(key);
    if (!c) {
        return {};  // other control characters and multi-character texts
    }
    return {LineAction::Edit, !typeCharacter(line, *c)};
}

// The line as it stands on the screen. Its cells follow one another from the
// first cell the way writeText would place single characters, so a row that
// is full continues on the next one and row 29 scrolls. The rows are
// remembered once reached: redrawing the line after an edit writes into them
// again and never scrolls a second time. A row of the scroll region is kept
// together with the scroll count at which it was reached, so it can be found
// after later scrolling; row 30 never moves.
class LineEcho {
  public:
    explicit LineEcho(Screen& screen)
        : screen_(screen), markColour_(screen.textColour()), firstColumn_(screen.cursorColumn()) {
        rows_.push_back({screen.cursorRow(), screen.scrollCount()});
    }

    void redraw(const EditedLine& line) {
        const std::size_t cells = std::max(line.text.size(), shownLength_);
        for (std::size_t position = 0; position < cells; ++position) {
            // A blank clears the cell of a character that has been deleted.
            writeCell(position, position < line.text.size() ? line.text[position] : U' ');
        }
        shownLength_ = line.text.size();
    }

    // An underline in overwrite mode, the lower half of the cell in insert
    // mode, both in the text colour.
    void drawMark(const EditedLine& line) {
        const bool insert = line.mode == EditMode::Insert;
        const int markHeightPx = insert ? cellHeightPx / 2 : 2;
        const auto [rowIndex, column] = cellOf(line.cursor);
        int row = 0;
        if (rowIndex < rows_.size()) {
            row = currentRow(rowIndex);
        } else if (const int lastRow = currentRow(rowIndex - 1); lastRow < textRows - 1) {
            // The insertion point is past the end of a full row: show the mark
            // where the next character will go, on the row below.
            row = lastRow + 1;
        } else {
            // There is no row below without scrolling, and a mark must not
            // scroll the screen: stand as a bar at the right edge of the row.
            constexpr int barWidthPx = 2;
            const int barHeight = insert ? cellHeightPx : cellHeightPx / 2;
            placeMark(screenWidthPx - barWidthPx, lastRow * cellHeightPx - barHeight, barWidthPx,
                      barHeight);
            return;
        }
        placeMark((column - 1) * cellWidthPx, row * cellHeightPx - markHeightPx, cellWidthPx,
                  markHeightPx);
    }

    // Puts back the pixels that the mark covered.
    void eraseMark() {
        if (!mark_) {
            return;
        }
        std::size_t i = 0;
        for (int y = mark_->topPx; y < mark_->topPx + mark_->heightPx; ++y) {
            for (int x = mark_->leftPx; x < mark_->leftPx + mark_->widthPx; ++x) {
                screen_.drawLine(x, y, x, y, mark_->coveredPixels[i++]);
            }
        }
        mark_.reset();
    }

    // A new line from just behind the line's last character, as writeText
    // would have left the text cursor.
    void moveBelow(const EditedLine& line) {
        if (line.text.empty()) {
            screen_.moveCursor(currentRow(0), std::min(firstColumn_, textColumns));
        } else {
            const auto [rowIndex, column] = cellOf(line.text.size() - 1);
            screen_.moveCursor(currentRow(rowIndex), column);
        }
        screen_.newLine();
    }

  private:
    struct LineRow {
        int row;
        std::uint64_t scrollCountWhenReached;
    };
    struct Mark {
        int leftPx, topPx, widthPx, heightPx;
        std::vector<std::uint8_t> coveredPixels;
    };
    struct Cell {
        std::size_t rowIndex;
        int column;
    };

    // Column 81 (the first column after a full prompt row) is handled by the
    // arithmetic: it is column 1 of the following row.
    Cell cellOf(std::size_t position) const {
        const std::size_t offset = static_cast<std::size_t>(firstColumn_ - 1) + position;
        return {offset / textColumns, static_cast<int>(offset % textColumns) + 1};
    }

    int currentRow(std::size_t rowIndex) const {
        const LineRow& lineRow = rows_[rowIndex];
        if (lineRow.row == textRows) {
            return textRows;
        }
        return lineRow.row -
               static_cast<int>(screen_.scrollCount() - lineRow.scrollCountWhenReached);
    }

    void writeCell(std::size_t position, char32_t c) {
        const Cell cell = cellOf(position);
        while (rows_.size() <= cell.rowIndex) {
            screen_.moveCursor(currentRow(rows_.size() - 1), textColumns);
            screen_.newLine();
            rows_.push_back({screen_.cursorRow(), screen_.scrollCount()});
        }
        screen_.moveCursor(currentRow(cell.rowIndex), cell.column);
        screen_.writeText(encodeUtf8(c));
    }

    void placeMark(int leftPx, int topPx, int widthPx, int heightPx) {
        Mark mark{leftPx, topPx, widthPx, heightPx, {}};
        for (int y = topPx; y < topPx + heightPx; ++y) {
            for (int x = leftPx; x < leftPx + widthPx; ++x) {
                mark.coveredPixels.push_back(screen_.pixel(x, y));
            }
            screen_.drawLine(leftPx, y, leftPx + widthPx - 1, y, markColour_);
        }
        mark_ = std::move(mark);
    }

    Screen& screen_;
    int markColour_;
    int firstColumn_;  // 2 to 81: the prompt always comes first
    std::vector<LineRow> rows_;
    std::size_t shownLength_ = 0;
    std::optional<Mark> mark_;
};

std::string readEditedLine(Screen& screen) {
    EditedLine line;
    LineEcho echo(screen);
    echo.drawMark(line);
    for (;;) {
        const KeyReaction reaction = applyKey(line, screen.waitForKey());
        if (reaction.refused) {
            screen.ringBell();
        }
        echo.eraseMark();
        if (reaction.action == LineAction::Interrupt) {
            throw ProgramEnd{};
        }
        if (reaction.action == LineAction::Finish) {
            echo.moveBelow(line);
            std::string text;
            for (const char32_t c : line.text) {
                text += encodeUtf8(c);
            }
            return text;
        }
        echo.redraw(line);
        echo.drawMark(line);
    }
}

}  // namespace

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

std::string promptLine(Screen& screen, std::string_view prompt) {
    for (;;) {
        screen.writeText(std::string(prompt) + "? ");
        if (std::optional<std::string> answer = answerFromLine(readEditedLine(screen))) {
            return *answer;
        }
        screen.writeLine("");
        screen.writeLine("Redo from start");
    }
}

std::string askOnQuestionRow(Screen& screen, int colour, std::string_view prompt) {
    screen.moveCursor(questionRow, questionColumn);
    screen.setTextColour(colour);
    return promptLine(screen, prompt);
}

void blankQuestionRow(Screen& screen) {
    screen.moveCursor(questionRow, questionColumn);
    screen.writeLine(std::string(questionBlanks, ' '));
}

}  // namespace lumepath
