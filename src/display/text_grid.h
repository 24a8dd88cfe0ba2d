// The text on the screen as data: 30 rows of 80 cells, each the code point
// written there and its colour. Rows 1 to 29 scroll together and row 30
// stays, as the text console does. The grid also knows which cells the
// pixels do not show yet, so that the picture can be brought up to date once
// per frame instead of once per character.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lumepath {

inline constexpr int textRows = 30;
inline constexpr int textColumns = 80;
inline constexpr int scrolledTextRows = textRows - 1;  // rows 1 to 29

struct TextCell {
    char32_t codePoint = U' ';
    std::uint8_t colour = 0;
    bool operator==(const TextCell&) const = default;
};

using TextRowCells = std::array<TextCell, textColumns>;

// A set of a row's columns (0 to 79), in 64-bit words that the painter
// reads a word at a time, lowest column first.
struct ColumnSet {
    static constexpr std::size_t wordBits = 64;
    std::array<std::uint64_t, (textColumns + wordBits - 1) / wordBits> words{};

    void add(std::size_t column) {
        words[column / wordBits] |= std::uint64_t{1} << (column % wordBits);
    }
    void clear() { words.fill(0); }
    bool any() const {
        std::uint64_t all = 0;
        for (const std::uint64_t word : words) {
            all |= word;
        }
        return all != 0;
    }
};

class TextGrid {
  public:
    TextGrid();

    // Rows and columns count from 1, as the cursor does; the caller keeps to
    // the grid.
    const TextCell& cell(int row, int column) const;
    const TextRowCells& cells(int row) const { return rowAt(row).cells; }
    void put(int row, int column, TextCell cell);  // the cell is then unpainted
    // Bytes below 0x80, one per cell from column on, all on this row.
    void putAscii(int row, int column, std::string_view bytes, std::uint8_t colour);
    void scrollUp();  // rows 2-29 to 1-28, row 29 blank
    void clear();     // every cell blank, nothing unpainted

    // Cells written since they were last painted, by row.
    bool anyUnpainted() const { return anyUnpainted_; }
    const ColumnSet& unpainted(int row) const;
    void markAllPainted();

  private:
    struct Row {
        TextRowCells cells;
        ColumnSet unpainted;
    };
    Row& rowAt(int row) { return rows_[order_[static_cast<std::size_t>(row - 1)]]; }
    const Row& rowAt(int row) const { return rows_[order_[static_cast<std::size_t>(row - 1)]]; }

    std::array<Row, textRows> rows_;
    // Where each screen row is kept: scrolling turns this order instead of
    // moving 29 rows of cells.
    std::array<std::uint8_t, textRows> order_;
    bool anyUnpainted_ = false;
};

}  // namespace lumepath
