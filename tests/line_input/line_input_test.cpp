// The line input on the screen: the echo of the edited line (wrapping,
// scrolling, "Redo from start"), the typing cursor mark, the bell and Ctrl+C.
#include "line_input/line_input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/key_texts.h"
#include "core/program_end.h"
#include "core/program_failure.h"
#include "support/screen_reader.h"
#include "support/scripted_keys.h"

namespace lumepath {
namespace {

using testing::cellColour;
using testing::pixelMap;
using testing::trimmedRow;

using Script = std::vector<std::string>;

// These keys are kept as std::string objects so that they can stand next to text literals in a
// Script list, whose entries need an implicit conversion to std::string.
const std::string enter{keys::enter};
const std::string backspace{keys::backspace};
const std::string tab{keys::tab};
const std::string escape{keys::escape};
const std::string ctrlC{keys::ctrlC};

// Queues a script: a piece that starts with NUL is one key without a
// character; any other piece is typed one code point per key.
void play(testing::ScriptedKeys& keys, const Script& script) {
    // This only fills the queue and runs no input, so it can be called before the prompt exists.
    // Pieces keep their order, and successive calls append to the same queue.
    for (const std::string& piece : script) {
        // The empty() test matters: for an empty std::string, piece[0] is itself a NUL, so without
        // the test an empty piece would be pushed as a key instead of typing nothing.
        if (!piece.empty() && piece[0] == '\0') {
            keys.push(piece);
        } else {
            keys.type(piece);
        }
    }
}

// A count of zero or less leaves the loop unentered and gives an empty string.
std::string repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// The character at index i is the digit i % 10, so a row that breaks one place too early or too
// late shows a wrong digit. The part after index 77, for instance, must start with 7.
const std::string hundredDigits = repeated("0123456789", 10);

// Where two pictures first differ, for a readable failure.
std::string firstDifference(const Screen& actual, const Screen& expected) {
    // The scan goes row by row from the top left, and equal pictures give an empty string, so
    // tests compare the result with "". Only pixels are compared; cursor position and scroll count
    // need checks of their own.
    for (int y = 0; y < screenHeightPx; ++y) {
        for (int x = 0; x < screenWidthPx; ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                       std::to_string(actual.pixel(x, y)) + ", expected " +
                       std::to_string(expected.pixel(x, y));
            }
        }
    }
    return "";
}

// The pixel map of a cell of plain, with pixel rows firstRow..15 and pixel
// columns firstColumn..7 of the cell in the mark's colour.
std::string markedCell(const Screen& plain, int row, int column, int firstRow, int colour,
                       int firstColumn = 0) {
    // Rows and columns of text count from 1 but pixels from 0, hence the subtraction. Column 6 of
    // row 1 starts at pixel x = 5 * 8 = 40 and ends at x = 47.
    const int left = (column - 1) * cellWidthPx;
    const int top = (row - 1) * cellHeightPx;
    std::string map = pixelMap(plain, left, top, left + cellWidthPx - 1, top + cellHeightPx - 1);
    // The colour is an index into this string and must be 0 to 15: colour 10 gives 'A', 14 gives
    // 'E', and 0 gives '.'.
    const char ink = ".123456789ABCDEF"[colour];
    for (int y = firstRow; y < cellHeightPx; ++y) {
        for (int x = firstColumn; x < cellWidthPx; ++x) {
            // Each pixel row of the map takes cellWidthPx + 1 characters, because a separator
            // follows its pixels. With 8-pixel cells, row 14 therefore starts at index 14 * 9 =
            // 126; leaving out the + 1 would slant the mark across the rows.
            map[static_cast<std::size_t>(y * (cellWidthPx + 1) + x)] = ink;
        }
    }
    return map;
}

std::string cellMap(const Screen& screen, int row, int column) {
    // Starting the mark at cellHeightPx, one past the last pixel row, keeps the marking loop from
    // running, so the cell comes back as drawn. The colour 0 is then just a valid index.
    return markedCell(screen, row, column, cellHeightPx, 0);
}

constexpr int overwriteMarkRow = 14;  // a 2-pixel underline
constexpr int insertMarkRow = 8;      // the lower half of the cell

// GoogleTest builds a new fixture for each TEST_F, so tests do not share a screen or key queue.
// The cases of a table inside one test do share them, which is why those loops clear the screen
// first.
class LineInputTest : public ::testing::Test {
  protected:
    void SetUp() override { screen.open(); }

    // The answer to prompt "Q" on row 2: "Q? " fills columns 1 to 3.
    std::string answer(const Script& script) {
        // The whole script is queued before the prompt runs, and Enter is added here, so scripts
        // passed in leave it out. The cursor is placed last, just before the prompt is drawn,
        // whatever the previous case left behind.
        play(keys, script);
        keys.push(enter);
        screen.moveCursor(2, 1);
        return keys.run(promptLine(screen, keys, "Q"));
    }

    Screen screen;
    testing::ScriptedKeys keys;
};

// The editor's own table is in line_editor_test.cpp; these cases show that
// the echo follows every kind of change (growing, shrinking, shifting) and
// that the answer is taken from the whole line.
TEST_F(LineInputTest, EchoShowsTheEditedLineAndTheAnswerComesFromAllOfIt) {
    const std::string left = keys::left, home = keys::home;
    struct Case {
        const char* what;
        Script keys;
        std::string shown;  // the echoed line, trailing blanks left off
        std::string expected;
    };
    // The shown and expected columns differ where quotes or outer blanks are dropped from the
    // answer. The unclosed quote keeps its two trailing blanks in the answer, though the row
    // comparison cannot see them. In the Tab case the cursor is at offset 1, so Tab inserts 7
    // blanks to reach offset 8, and X lands there, before "bc".
    const std::vector<Case> cases = {
        {"plain answer", {"DESIGN1"}, "DESIGN1", "DESIGN1"},
        {"blanks around", {"  plan.dat  "}, "  plan.dat", "plan.dat"},
        {"quoted with comma", {"\"a, b\""}, "\"a, b\"", "a, b"},
        {"quoted, blanks around", {"  \"x y\"  "}, "  \"x y\"", "x y"},
        {"unclosed quote keeps the rest", {"\"open end  "}, "\"open end", "open end  "},
        {"empty line", {}, "", ""},
        {"Esc empties the line", {"abc", escape, "de"}, "de", "de"},
        {"a blank typed by Right is lost as a trailing blank", {"ab", keys::right}, "ab", "ab"},
        {"Enter mid-line takes the whole line", {"abcdef", left, left, left}, "abcdef", "abcdef"},
        {"insert shifts the rest", {"abcd", home, keys::insert, "XY"}, "XYabcd", "XYabcd"},
        {"Backspace in the middle", {"abc", left, backspace}, "ac", "ac"},
        {"Del under the cursor", {"abc", home, keys::del}, "bc", "bc"},
        {"Tab inserts and keeps insert mode",
         {"abc", home, keys::right, keys::insert, tab, "X"},
         "a       Xbc",
         "a       Xbc"},
        {"Ctrl+End deletes to the end",
         {"abcdef", left, left, left, keys::ctrlEnd, "X"},
         "abcX",
         "abcX"},
        {"accented letters",
         {"a\u00e9b c", keys::ctrlLeft, keys::ctrlLeft, "X"},
         "X\u00e9b c",
         "X\u00e9b c"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        screen.clear();
        // Taking the changes here discards what earlier cases and the clear produced, so the bell
        // count read at the end of the loop belongs to this case alone.
        screen.takeChanges();
        EXPECT_EQ(answer(test.keys), test.expected);
        std::string row = "Q? " + test.shown;
        // The comparison is made without trailing blanks, so the expected row must lose them too.
        // For the empty line "Q? " becomes "Q?". The Q guarantees that a non-blank character is
        // found.
        row.erase(row.find_last_not_of(' ') + 1);
        EXPECT_EQ(trimmedRow(screen, 2), row);
        EXPECT_EQ(screen.cursorRow(), 3);
        EXPECT_EQ(screen.cursorColumn(), 1);
        // An empty queue shows that Enter ended the input as the last key; a line finished too
        // early would leave keys for the next case.
        EXPECT_FALSE(keys.waiting());
        EXPECT_EQ(screen.takeChanges().bells, 0);
    }
}

// Every refusal of the editor rings the bell once; the refusals themselves
// are in line_editor_test.cpp.
TEST_F(LineInputTest, RefusedKeysRingTheBell) {
    // The line is filled to exactly its limit, so one further character is the first that must be
    // refused.
    const std::string full(maxLineLength, 'a');
    struct Case {
        const char* what;
        Script keys;
        std::string expected;
        int bells;
    };
    // In the second case Right is refused and rings, then Left steps onto the last 'a' and "b"
    // overwrites it. The length does not change, so there is no second bell. In the third case
    // three keys ring once each, and "c" is still appended because the cursor has not moved.
    const std::vector<Case> cases = {
        {"256th character refused", {full, "b"}, full, 1},
        {"Right at the end of a full line",
         {full, keys::right, keys::left, "b"},
         full.substr(1) + "b",
         1},
        {"Up, Down and Ctrl+Home change nothing",
         {"ab", keys::up, keys::down, keys::ctrlHome, "c"},
         "abc",
         3},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        screen.clear();
        screen.takeChanges();
        EXPECT_EQ(answer(test.keys), test.expected);
        EXPECT_EQ(screen.takeChanges().bells, test.bells);
    }
}

TEST_F(LineInputTest, PromptAndAnswerShareARowInTheTextColourAndTheCursorMovesBelow) {
    screen.setTextColour(12);
    screen.moveCursor(5, 1);
    play(keys, {"DESIGN1", enter});
    EXPECT_EQ(keys.run(promptLine(screen, keys, "Enter file name..")), "DESIGN1");
    EXPECT_EQ(trimmedRow(screen, 5), "Enter file name..? DESIGN1");
    // The prompt has 17 characters, "? " brings it to 19, and the 7 of the answer end in column
    // 26. Blank cells such as column 6 have no ink to read a colour from, so -1 is accepted as
    // well.
    for (int column = 1; column <= 26; ++column) {
        SCOPED_TRACE(column);
        EXPECT_TRUE(cellColour(screen, 5, column) == 12 || cellColour(screen, 5, column) == -1);
    }
    // The last letter is checked on its own without the -1 alternative; the loop above would also
    // pass on a row of blanks.
    EXPECT_EQ(cellColour(screen, 5, 26), 12);
    EXPECT_EQ(screen.cursorRow(), 6);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(trimmedRow(screen, 6), "");
}

TEST_F(LineInputTest, EchoWrapsAtTheRightEdgeAndScrollsOnRow29WithoutScrollingTwice) {
    // "Q? " takes columns 1 to 3, so 77 characters fit on the prompt's row.
    const std::string fits = hundredDigits.substr(0, 77);
    // The remaining 23 digits, which start again at 7, belong on the second row.
    const std::string wrapped = hundredDigits.substr(77);
    struct Case {
        const char* what;
        int startRow;
        Script keys;
        std::map<int, std::string> rows;
        std::uint64_t scrolls;
        int cursorRow;
    };
    // Starting on row 29, the wrap scrolls once and moves the prompt to row 28; Enter on row 29
    // scrolls again, leaving the prompt on 27 and "above" on 26. After Esc the short line ends on
    // row 28, so Enter just steps down to 29 and the count stays at 1. Row 30 lies outside the
    // scrolled area: its text stays in place while the rows above it move.
    const std::vector<Case> cases = {
        {"wrap to the next row", 10, {hundredDigits}, {{10, "Q? " + fits}, {11, wrapped}}, 0, 12},
        {"ending in column 80 moves down once", 10, {fits}, {{10, "Q? " + fits}, {11, ""}}, 0, 11},
        {"echo scrolls on row 29, edits afterwards do not, Enter scrolls again",
         29,
         {hundredDigits, keys::home, "X"},
         {{26, "above"}, {27, "Q? X" + fits.substr(1)}, {28, wrapped}, {29, ""}},
         2,
         29},
        {"a shrunk line blanks its second row and Enter goes from its end",
         29,
         {hundredDigits, escape, "ab"},
         {{27, "above"}, {28, "Q? ab"}, {29, ""}},
         1,
         29},
        {"from row 30 the line goes on at row 29",
         30,
         {hundredDigits, keys::home, "X"},
         {{26, "above"}, {28, wrapped}, {29, ""}, {30, "Q? X" + fits.substr(1)}},
         2,
         29},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        screen.clear();
        screen.moveCursor(28, 1);
        // This word on row 28 is a marker for how far the rows above the prompt have moved: row 27
        // after one scroll, row 26 after two.
        screen.writeText("above");
        // The cases share one screen, so scrolls are measured as a difference from this point,
        // taken after the clear and the marker text.
        const std::uint64_t scrollsBefore = screen.scrollCount();
        play(keys, test.keys);
        keys.push(enter);
        screen.moveCursor(test.startRow, 1);
        keys.run(promptLine(screen, keys, "Q"));
        // Only the rows listed in the case are compared; a listed empty string demands a blank
        // row.
        for (const auto& [row, text] : test.rows) {
            EXPECT_EQ(trimmedRow(screen, row), text) << "row " << row;
        }
        EXPECT_EQ(screen.scrollCount() - scrollsBefore, test.scrolls);
        EXPECT_EQ(screen.cursorRow(), test.cursorRow);
        EXPECT_EQ(screen.cursorColumn(), 1);
    }
}

TEST_F(LineInputTest, BadAnswersAreAskedAgainAfterAnEmptyRowAndRedoFromStart) {
    screen.setTextColour(10);
    screen.moveCursor(3, 1);
    // The first answer fails on a comma outside quotes, the second on text after the closing
    // quote. Each refusal uses three rows (prompt, empty row, message), so the prompts stand on
    // rows 3, 6 and 9 and the cursor ends on row 10.
    play(keys, {"PLAN,DAT", enter, "\"a\" b", enter, "PLAN.DAT", enter});
    EXPECT_EQ(keys.run(promptLine(screen, keys, "Enter file name..")), "PLAN.DAT");
    EXPECT_EQ(trimmedRow(screen, 3), "Enter file name..? PLAN,DAT");
    EXPECT_EQ(trimmedRow(screen, 4), "");
    EXPECT_EQ(trimmedRow(screen, 5), "Redo from start");
    EXPECT_EQ(trimmedRow(screen, 6), "Enter file name..? \"a\" b");
    EXPECT_EQ(trimmedRow(screen, 7), "");
    EXPECT_EQ(trimmedRow(screen, 8), "Redo from start");
    EXPECT_EQ(trimmedRow(screen, 9), "Enter file name..? PLAN.DAT");
    // The message must use the current text colour, like the prompt.
    EXPECT_EQ(cellColour(screen, 5, 1), 10);
    EXPECT_EQ(screen.cursorRow(), 10);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST_F(LineInputTest, CtrlCEndsTheProgramAtOnceAndLeavesNoMark) {
    play(keys, {"ab", ctrlC, "cd", enter});
    screen.moveCursor(2, 1);
    // The end of the program arrives as an exception that passes out of run(), so there is no
    // answer to compare. The screen keeps the row as it was at that moment.
    EXPECT_THROW(keys.run(promptLine(screen, keys, "Q")), ProgramEnd);
    EXPECT_TRUE(keys.waiting());  // nothing after Ctrl+C was taken
    Screen plain;
    plain.open();
    plain.moveCursor(2, 1);
    plain.writeText("Q? ab");
    // Comparing whole pictures also catches a cursor mark left in the blank cell after "ab", which
    // a text comparison of the row could miss.
    EXPECT_EQ(firstDifference(screen, plain), "");
}

// Gives the line input its keys in batches and keeps a copy of the screen
// each time it waits for more, which is the picture the user sees between key
// presses. When the batches run out the window counts as closed.
class BatchedKeys {
  public:
    explicit BatchedKeys(std::vector<Script> batches) : batches_(std::move(batches)) {}

    std::string prompt(Screen& screen, std::string_view prompt) {
        // The line is started once, then resumed by one delivered key per turn of the loop. Keys
        // already queued are used up first, so a picture is taken between batches and not between
        // the keys of one batch.
        Task<std::string> line = promptLine(screen, keys_, prompt);
        line.start();
        while (!line.done()) {
            if (!keys_.waiting()) {
                // The picture is stored before the next batch is played, so seen[0] shows the bare
                // prompt and seen[i] the state after i batches. It is also stored before the throw
                // below, so the state after the last batch can still be examined.
                seen.push_back(screen);
                if (next_ == batches_.size()) {
                    throw ProgramEnd{};
                }
                // take() follows without another check, so each batch has to bring at least one
                // key. next_ is not reset, so an object plays its batches once.
                play(keys_, batches_[next_++]);
            }
            keys_.deliver(keys_.take());
        }
        return line.result();
    }

    std::vector<Screen> seen;

  private:
    std::vector<Script> batches_;
    std::size_t next_ = 0;
    testing::ScriptedKeys keys_;
};

// The screen as a plain writeText would leave it, without any mark.
Screen plainScreen(int row, std::string_view text, int colour, std::string_view rowBelow = "") {
    Screen plain;
    plain.open();
    plain.setTextColour(colour);
    // The lower row is written first so that the cursor ends behind the main text. Tests that call
    // newLine() on the returned screen depend on that position.
    if (!rowBelow.empty()) {
        plain.moveCursor(row + 1, 1);
        plain.writeText(rowBelow);
    }
    plain.moveCursor(row, 1);
    plain.writeText(text);
    return plain;
}

TEST(LineInputMark, UnderlinesTheInsertionPointOrBlocksItInInsertModeAndMovesCleanly) {
    constexpr int colour = 10;
    BatchedKeys host({{"ab"}, {keys::left}, {keys::insert}, {enter}});
    Screen screen;
    screen.open();
    screen.setTextColour(colour);
    screen.moveCursor(1, 1);
    EXPECT_EQ(host.prompt(screen, "Q"), "ab");
    // Four batches give four pictures: before typing, after "ab", after Left and after Insert. The
    // Enter batch adds none, because the line is done. ASSERT stops the test here, before a
    // missing picture could be indexed.
    ASSERT_EQ(host.seen.size(), 4u);
    const Screen plain = plainScreen(1, "Q? ab", colour);
    const Screen& empty = host.seen[0];
    // The mark stands in column 4, which is still blank, while plain already has an "a" there. The
    // blank cell in column 6 of plain serves as the background instead.
    EXPECT_EQ(cellMap(empty, 1, 4), markedCell(plain, 1, 6, overwriteMarkRow, colour));
    const Screen& typed = host.seen[1];
    // Once the mark has moved on, the cells it passed must hold just their letters, with no
    // remains of the underline.
    EXPECT_EQ(cellMap(typed, 1, 4), cellMap(plain, 1, 4));
    EXPECT_EQ(cellMap(typed, 1, 5), cellMap(plain, 1, 5));
    EXPECT_EQ(cellMap(typed, 1, 6), markedCell(plain, 1, 6, overwriteMarkRow, colour));
    const Screen& movedLeft = host.seen[2];
    EXPECT_EQ(cellMap(movedLeft, 1, 5), markedCell(plain, 1, 5, overwriteMarkRow, colour));
    EXPECT_EQ(cellMap(movedLeft, 1, 6), cellMap(plain, 1, 6));
    const Screen& insertMode = host.seen[3];
    EXPECT_EQ(cellMap(insertMode, 1, 5), markedCell(plain, 1, 5, insertMarkRow, colour));
    EXPECT_EQ(firstDifference(screen, plain), "");
}

TEST(LineInputMark, ShowsTheModeThatEachKeyLeaves) {
    // Before each key: "abcd" with the cursor on "c" in insert mode.
    struct Case {
        const char* what;
        std::string key;
        std::string line;
        int cursor;
        int markRow;
    };
    // The starting offset is 2. Cursor movements, Ctrl+End and Esc switch back to overwrite mode;
    // Backspace, Del, Tab and keys without effect keep insert mode. Tab goes from offset 2 to 8 by
    // inserting 6 blanks, which puts the mark in column 4 + 8 = 12.
    const std::vector<Case> cases = {
        {"Left", keys::left, "abcd", 1, overwriteMarkRow},
        {"Right", keys::right, "abcd", 3, overwriteMarkRow},
        {"Home", keys::home, "abcd", 0, overwriteMarkRow},
        {"End", keys::end, "abcd", 4, overwriteMarkRow},
        {"Ctrl+Left", keys::ctrlLeft, "abcd", 0, overwriteMarkRow},
        {"Ctrl+Right", keys::ctrlRight, "abcd", 4, overwriteMarkRow},
        {"Ctrl+End", keys::ctrlEnd, "ab", 2, overwriteMarkRow},
        {"Esc", escape, "", 0, overwriteMarkRow},
        {"Backspace", backspace, "acd", 1, insertMarkRow},
        {"Del", keys::del, "abd", 2, insertMarkRow},
        {"Tab", tab, "ab      cd", 8, insertMarkRow},
        {"Up", keys::up, "abcd", 2, insertMarkRow},
        {"Page Down", keys::pageDown, "abcd", 2, insertMarkRow},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        BatchedKeys host({{"abcd", keys::left, keys::left, keys::insert, test.key}});
        Screen screen;
        screen.open();
        screen.moveCursor(1, 1);
        // There is no Enter in the batch, so the host runs out of keys and throws. That leaves two
        // pictures, and seen[1] shows the line right after the tested key.
        EXPECT_THROW(host.prompt(screen, "Q"), ProgramEnd);
        ASSERT_EQ(host.seen.size(), 2u);
        const Screen plain = plainScreen(1, "Q? " + test.line, 15);
        // The range runs past column 12, the furthest mark in the table, so it also finds a second
        // mark or letters left over from a line that became shorter.
        for (int column = 4; column <= 14; ++column) {
            SCOPED_TRACE(column);
            const bool marked = column == 4 + test.cursor;
            EXPECT_EQ(cellMap(host.seen[1], 1, column),
                      marked ? markedCell(plain, 1, column, test.markRow, 15)
                             : cellMap(plain, 1, column));
        }
    }
}

TEST(LineInputMark, PastAFullRowItStandsBelowOrAtTheEdgeOnRow29AndNeverScrolls) {
    constexpr int colour = 14;
    // "Save as.. or (E)sc.? " ends in column 21, so 59 characters fill the row.
    const std::string prompt = "Save as.. or (E)sc.";
    const std::string fill(59, 'x');
    const std::string shown = prompt + "? " + fill;
    {
        SCOPED_TRACE("row 5: the mark goes to column 1 of row 6, over what is there");
        BatchedKeys host({{fill}, {backspace}, {"x", enter}});
        Screen screen;
        screen.open();
        screen.setTextColour(colour);
        screen.moveCursor(6, 1);
        screen.writeText("under");
        screen.moveCursor(5, 1);
        EXPECT_EQ(host.prompt(screen, prompt), fill);
        const Screen plain = plainScreen(5, shown, colour, "under");
        // Backspace removes the last x, so column 80 is blank again and the mark moves back up
        // into it. This picture supplies that blank background.
        const Screen shorter = plainScreen(5, shown.substr(0, shown.size() - 1), colour, "under");
        EXPECT_EQ(cellMap(host.seen[1], 6, 1), markedCell(plain, 6, 1, overwriteMarkRow, colour));
        EXPECT_EQ(host.seen[1].scrollCount(), 0u);
        // The mark was drawn over the "u" of "under"; after it moves away the letter must be whole
        // again, not blanked.
        EXPECT_EQ(cellMap(host.seen[2], 6, 1), cellMap(plain, 6, 1));
        EXPECT_EQ(cellMap(host.seen[2], 5, 80),
                  markedCell(shorter, 5, 80, overwriteMarkRow, colour));
        EXPECT_EQ(screen.scrollCount(), 0u);
        EXPECT_EQ(firstDifference(screen, plain), "");
        EXPECT_EQ(trimmedRow(screen, 6), "under");
        // Enter after a full row goes down one row, to 6 and not 7, and leaves the text already
        // there alone.
        EXPECT_EQ(screen.cursorRow(), 6);
        EXPECT_EQ(screen.cursorColumn(), 1);
    }
    {
        SCOPED_TRACE("row 29: a bar at the right edge of column 80");
        BatchedKeys host({{fill}, {keys::insert}, {enter}});
        Screen screen;
        screen.open();
        screen.setTextColour(colour);
        screen.moveCursor(29, 1);
        EXPECT_EQ(host.prompt(screen, prompt), fill);
        const Screen plain = plainScreen(29, shown, colour);
        EXPECT_EQ(host.seen[1].scrollCount(), 0u);
        // There is no row below to use without scrolling, so the mark covers just pixel columns 6
        // and 7 of the last cell. It takes the lower half in overwrite mode and the full height in
        // insert mode.
        EXPECT_EQ(cellMap(host.seen[1], 29, 80), markedCell(plain, 29, 80, 8, colour, 6));
        EXPECT_EQ(cellMap(host.seen[2], 29, 80), markedCell(plain, 29, 80, 0, colour, 6));
        // Enter then starts a new line, which scrolls once more.
        Screen expected = plain;
        // plainScreen left the cursor behind the full row, so this makes the same single scroll
        // that Enter must cause.
        expected.newLine();
        EXPECT_EQ(screen.scrollCount(), 1u);
        EXPECT_EQ(firstDifference(screen, expected), "");
        EXPECT_EQ(screen.cursorRow(), 29);
        EXPECT_EQ(screen.cursorColumn(), 1);
    }
}

TEST(LineInputMark, NoMarkIsLeftAfterEnterWhereverTheCursorStood) {
    struct Case {
        const char* what;
        int row;
        Script keys;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"at the end", 4, {"abc"}, "abc"},
        {"in the middle", 4, {"abc", keys::left, keys::left}, "abc"},
        {"insert mode at the start", 4, {"abc", keys::home, keys::insert}, "abc"},
        {"past a full row", 4, {std::string(77, 'y')}, std::string(77, 'y')},
        {"past a full row 29 in insert mode",
         29,
         {std::string(77, 'y'), keys::insert},
         std::string(77, 'y')},
        {"on a scrolled second row", 29, {hundredDigits, keys::left}, hundredDigits},
        {"on the first row after scrolling", 29, {hundredDigits, keys::home}, hundredDigits},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // The keys of a case form one batch and Enter the next, so seen[1] is the last picture
        // before Enter, with the mark in its final place.
        BatchedKeys host({test.keys, {enter}});
        Screen screen;
        screen.open();
        screen.setTextColour(11);
        screen.moveCursor(test.row, 1);
        EXPECT_EQ(host.prompt(screen, "Q"), test.line);
        // For the hundred digits on row 29, writeText wraps and scrolls by itself, so the same
        // helper yields the expected picture for two-row lines too.
        const Screen beforeEnter = plainScreen(test.row, "Q? " + test.line, 11);
        // The mark was there while typing, and is gone now.
        EXPECT_NE(firstDifference(host.seen[1], beforeEnter), "");
        Screen plain = beforeEnter;
        plain.newLine();
        EXPECT_EQ(firstDifference(screen, plain), "");
        // The expected row comes from the reference screen because it depends on the case: Enter
        // on row 4 leads to row 5, while on row 29 the screen scrolls and the cursor stays on 29.
        EXPECT_EQ(screen.cursorRow(), plain.cursorRow());
        EXPECT_EQ(screen.cursorColumn(), 1);
    }
}

}  // namespace
}  // namespace lumepath
