// The echo of the line editor on the screen: the prompt, the line as it is
// edited (wrapping and scrolling like plain text), the typing cursor mark,
// the bell for a refused character, and asking again after a bad answer.
#include "line_input/line_input.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/program_end.h"
#include "core/utf8.h"
#include "line_input/line_answer.h"
#include "line_input/line_editor.h"

namespace lumepath {
namespace {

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
        std::size_t covered = 0;
        for (int y = mark_->topPx; y < mark_->topPx + mark_->heightPx; ++y) {
            for (int x = mark_->leftPx; x < mark_->leftPx + mark_->widthPx; ++x) {
                screen_.setPixel(x, y, mark_->coveredPixels[covered++]);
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

    void writeCell(std::size_t position, char32_t codePoint) {
        const Cell cell = cellOf(position);
        while (rows_.size() <= cell.rowIndex) {
            screen_.moveCursor(currentRow(rows_.size() - 1), textColumns);
            screen_.newLine();
            rows_.push_back({screen_.cursorRow(), screen_.scrollCount()});
        }
        screen_.moveCursor(currentRow(cell.rowIndex), cell.column);
        screen_.writeText(encodeUtf8(codePoint));
    }

    void placeMark(int leftPx, int topPx, int widthPx, int heightPx) {
        Mark mark{leftPx, topPx, widthPx, heightPx, {}};
        for (int y = topPx; y < topPx + heightPx; ++y) {
            for (int x = leftPx; x < leftPx + widthPx; ++x) {
                mark.coveredPixels.push_back(screen_.pixel(x, y));
            }
        }
        screen_.fillRect(leftPx, topPx, leftPx + widthPx - 1, topPx + heightPx - 1, markColour_);
        mark_ = std::move(mark);
    }

    Screen& screen_;
    int markColour_;
    int firstColumn_;  // 2 to 81: the prompt always comes first
    std::vector<LineRow> rows_;
    std::size_t shownLength_ = 0;
    std::optional<Mark> mark_;
};

Task<std::string> readEditedLine(Screen& screen, KeyWait& keys) {
    EditedLine line;
    LineEcho echo(screen);
    echo.drawMark(line);
    for (;;) {
        const KeyEffect effect = applyKey(line, co_await keys.next());
        if (effect == KeyEffect::Refused) {
            screen.ringBell();
        }
        echo.eraseMark();
        if (effect == KeyEffect::Cancelled) {
            throw ProgramEnd{};
        }
        if (effect == KeyEffect::Finished) {
            echo.moveBelow(line);
            co_return encodeUtf8(line.text);
        }
        echo.redraw(line);
        echo.drawMark(line);
    }
}

}  // namespace

Task<std::string> promptLine(Screen& screen, KeyWait& keys, std::string_view prompt) {
    for (;;) {
        screen.writeText(std::string(prompt) + "? ");
        const std::string line = co_await readEditedLine(screen, keys);
        if (std::optional<std::string> answer = answerFromLine(line)) {
            co_return *answer;
        }
        screen.writeLine("");
        screen.writeLine("Redo from start");
    }
}

}  // namespace lumepath
