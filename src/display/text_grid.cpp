// The text grid: cells, scrolling by turning the row order, and the record
// of cells the pixels do not show yet.
#include "display/text_grid.h"

#include <algorithm>
#include <numeric>

namespace lumepath {

// Starts with screen row r kept in rows_[r - 1]; order_ stays a permutation of 0 to 29, so no two
// screen rows share storage.
TextGrid::TextGrid() {
    std::iota(order_.begin(), order_.end(), std::uint8_t{0});
}

const TextCell& TextGrid::cell(int row, int column) const {
    return rowAt(row).cells[static_cast<std::size_t>(column - 1)];
}

void TextGrid::put(int row, int column, TextCell cell) {
    Row& target = rowAt(row);
    target.cells[static_cast<std::size_t>(column - 1)] = cell;
    // Column 80 is index 79, bit 15 of the set's second word.
    target.unpainted.add(static_cast<std::size_t>(column - 1));
    anyUnpainted_ = true;
}

void TextGrid::putAscii(int row, int column, std::string_view bytes, std::uint8_t colour) {
    Row& target = rowAt(row);
    auto index = static_cast<std::size_t>(column - 1);
    for (const char byte : bytes) {
        target.cells[index] = {static_cast<char32_t>(static_cast<unsigned char>(byte)), colour};
        target.unpainted.add(index);
        ++index;
    }
    // An empty text marks nothing, and a flag already set by an earlier write must survive it.
    anyUnpainted_ = anyUnpainted_ || !bytes.empty();
}

void TextGrid::scrollUp() {
    // Turns 0, 1, ..., 28 into 1, ..., 28, 0: old row 1's storage becomes row 29, which is why it
    // is blanked next. Unpainted marks move up with their rows. Entry 29, screen row 30, is
    // outside the range.
    std::rotate(order_.begin(), order_.begin() + 1, order_.begin() + scrolledTextRows);
    Row& emptied = rowAt(scrolledTextRows);
    emptied.cells.fill(TextCell{});
    emptied.unpainted.clear();  // the scrolled pixels are blank there already
}

// order_ can stay turned, since blank rows are interchangeable.
void TextGrid::clear() {
    for (Row& row : rows_) {
        row.cells.fill(TextCell{});
        row.unpainted.clear();
    }
    anyUnpainted_ = false;
}

const ColumnSet& TextGrid::unpainted(int row) const {
    return rowAt(row).unpainted;
}

void TextGrid::markAllPainted() {
    for (Row& row : rows_) {
        row.unpainted.clear();
    }
    anyUnpainted_ = false;
}

}  // namespace lumepath
