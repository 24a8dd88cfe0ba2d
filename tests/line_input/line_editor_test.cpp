// Tests of the line editor on its own: key sequences and the line, cursor and
// mode they leave, the refusals that ring the bell, and how Enter and Ctrl+C
// end the editing.
#include "line_input/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/key_texts.h"
#include "core/utf8.h"

namespace lumepath {
namespace {

// One step of a key sequence: either text typed one code point per key, or
// one key text exactly as given (keys without a character, malformed bytes,
// texts of several characters).
struct Piece {
    // Either a run of characters to be split up or the bytes of a single key; oneKey decides
    // which.
    std::string text;
    // True hands the text to applyKey unsplit. That is how "xy" arrives as one key of two
    // characters and "\xff" arrives as a malformed byte, without passing through decodeUtf8 first.
    bool oneKey;
};

// The text must be well-formed UTF-8, because keyTexts decodes and re-encodes it. An empty text
// yields no keys at all.
Piece typed(std::string text) {
    return {std::move(text), false};
}

// The bytes are copied into the Piece, so the view need not outlive the call. A plain literal
// converts to a view that ends at its first zero byte, so a key text containing one has to be
// passed as a string_view with its length.
Piece key(std::string_view text) {
    return {std::string(text), true};
}

// Flattens the pieces, in order, into the strings that the table test feeds to applyKey one at a
// time. For example, typed("ab") followed by key(keys::left) becomes three texts: "a", "b" and the
// text of the Left key.
std::vector<std::string> keyTexts(const std::vector<Piece>& pieces) {
    std::vector<std::string> texts;
    for (const Piece& piece : pieces) {
        if (piece.oneKey) {
            texts.push_back(piece.text);
            continue;
        }
        for (const char32_t codePoint : decodeUtf8(piece.text)) {
            texts.push_back(encodeUtf8(codePoint));
        }
    }
    return texts;
}

// Serves for characters that take several bytes, which the count-and-char constructor of
// std::string cannot repeat. Zero times gives an empty string.
std::string repeated(std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t count = 0; count < times; ++count) {
        text += piece;
    }
    return text;
}

// One row of the table: the keys to press on a fresh line, then the state expected after the last
// of them. Rows are filled by position, so a field added or moved here has to be added or moved in
// the rows as well.
struct EditCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // only ASCII letters, digits and underscores, as GoogleTest requires.
    const char* name;
    std::vector<Piece> keys;
    // The whole line, including trailing blanks: typing "ab" and pressing Right at the end leaves
    // "ab " with the cursor at 3.
    std::string text;  // UTF-8
    std::size_t cursor;
    // The rows fix which keys end insert mode: Left, Right, Home, End, Ctrl+End and Esc go back to
    // overwriting, while Backspace, Del, Tab, a refused Up and an ignored PageDown leave it on.
    EditMode mode;
    // How many keys of the sequence were refused, not whether one was: Up, Down and Ctrl+Home in
    // one row make 3. Ignored keys such as PageDown or a malformed byte do not count.
    int refusals;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of EditCase. Without it, a failing row would be printed as the raw bytes of the struct.
void PrintTo(const EditCase& edit, std::ostream* out) {
    *out << edit.name;
}

// Carries no state of its own. It ties the test body to the table below, which must name this same
// class, and each row runs as a separate test with its own fixture object.
class LineEditorTable : public ::testing::TestWithParam<EditCase> {};

// Plays the keys of one row through applyKey on a single line, counting refusals on the way, and
// compares the state only at the end. A wrong intermediate state therefore shows only if it
// affects the final one.
TEST_P(LineEditorTable, KeysLeaveTheLineCursorAndMode) {
    const EditCase& edit = GetParam();
    // The starting state matters to the rows: the one without keys expects an empty line, cursor 0
    // and overwrite mode from a default-made EditedLine.
    EditedLine line;
    int refusals = 0;
    for (const std::string& text : keyTexts(edit.keys)) {
        const KeyEffect effect = applyKey(line, text);
        // Enter and Ctrl+C have no place in the table, since their effects would stop the row
        // here. Keys that are ignored must report Edited, just like keys that change something.
        ASSERT_TRUE(effect == KeyEffect::Edited || effect == KeyEffect::Refused)
            << "the line ended at a key that only edits";
        refusals += effect == KeyEffect::Refused ? 1 : 0;
    }
    // The line holds UTF-32 code points and the table UTF-8, so the text is encoded before it is
    // compared. A failure then prints in the same form as the row.
    EXPECT_EQ(encodeUtf8(line.text), edit.text);
    EXPECT_EQ(line.cursor, edit.cursor);
    EXPECT_EQ(line.mode, edit.mode);
    EXPECT_EQ(refusals, edit.refusals);
}

// These two short names keep the rows of the table readable; they are the same values that
// applyKey leaves in the line's mode.
constexpr EditMode overwrite = EditMode::Overwrite;
constexpr EditMode insert = EditMode::Insert;
const std::string fullLine(maxLineLength, 'a');

// Many rows type a marker last, so the text shows where the cursor stood. In "one two.three"
// Ctrl+Left goes from 13 to 8, and X lands on the "t" of "three", leaving the cursor at 9. Tab
// from 1 covers columns 1 to 7 with blanks, so X lands on 8. With 249 characters Tab would need 7
// blanks to reach 256, but only 6 fit: the line stops at 255 and one refusal is counted. Backspace
// and "x" then leave 249 letters, 5 blanks and the "x".
INSTANTIATE_TEST_SUITE_P(
    LineEditor, LineEditorTable,
    ::testing::Values(
        EditCase{"Typing", {typed("DESIGN1")}, "DESIGN1", 7, overwrite, 0},
        EditCase{"BlanksAreKept", {typed("  plan.dat  ")}, "  plan.dat  ", 12, overwrite, 0},
        EditCase{"NoKeys", {}, "", 0, overwrite, 0},
        EditCase{"EscEmptiesTheLine",
                 {typed("abc"), key(keys::escape), typed("de")},
                 "de",
                 2,
                 overwrite,
                 0},
        EditCase{"RightAtTheEndAddsABlank",
                 {typed("ab"), key(keys::right), typed("c")},
                 "ab c",
                 4,
                 overwrite,
                 0},
        EditCase{"RightAtTheEndAlone", {typed("ab"), key(keys::right)}, "ab ", 3, overwrite, 0},
        EditCase{"LeftThreeTimes",
                 {typed("abcdef"), key(keys::left), key(keys::left), key(keys::left)},
                 "abcdef",
                 3,
                 overwrite,
                 0},
        EditCase{
            "Overwrite", {typed("abcd"), key(keys::home), typed("XY")}, "XYcd", 2, overwrite, 0},
        EditCase{"Insert",
                 {typed("abcd"), key(keys::home), key(keys::insert), typed("XY")},
                 "XYabcd",
                 2,
                 insert,
                 0},
        EditCase{"InsTogglesBack",
                 {typed("abcd"), key(keys::home), key(keys::insert), key(keys::insert), typed("X")},
                 "Xbcd",
                 1,
                 overwrite,
                 0},
        EditCase{"LeftLeavesInsertMode",
                 {typed("abcd"), key(keys::home), key(keys::insert), typed("X"), key(keys::left),
                  typed("Y")},
                 "Yabcd",
                 1,
                 overwrite,
                 0},
        EditCase{"RightLeavesInsertMode",
                 {typed("abcd"), key(keys::home), key(keys::insert), typed("X"), key(keys::right),
                  typed("Y")},
                 "XaYcd",
                 3,
                 overwrite,
                 0},
        EditCase{"BackspaceAtTheEnd", {typed("abc"), key(keys::backspace)}, "ab", 2, overwrite, 0},
        EditCase{"BackspaceInTheMiddle",
                 {typed("abc"), key(keys::left), key(keys::backspace)},
                 "ac",
                 1,
                 overwrite,
                 0},
        EditCase{"BackspaceAtTheStartDeletesUnderTheCursor",
                 {typed("abc"), key(keys::home), key(keys::backspace)},
                 "bc",
                 0,
                 overwrite,
                 0},
        EditCase{"BackspaceOnAnEmptyLine", {key(keys::backspace)}, "", 0, overwrite, 0},
        EditCase{"BackspaceKeepsInsertMode",
                 {typed("abcd"), key(keys::home), key(keys::insert), typed("X"),
                  key(keys::backspace), typed("Y")},
                 "Yabcd",
                 1,
                 insert,
                 0},
        EditCase{"DelUnderTheCursor",
                 {typed("abc"), key(keys::home), key(keys::del)},
                 "bc",
                 0,
                 overwrite,
                 0},
        EditCase{"DelAtTheEnd", {typed("abc"), key(keys::del)}, "abc", 3, overwrite, 0},
        EditCase{"DelKeepsInsertMode",
                 {typed("abcd"), key(keys::home), key(keys::insert), key(keys::del), typed("X")},
                 "Xbcd",
                 1,
                 insert,
                 0},
        EditCase{"TabToTheNextMultipleOf8",
                 {typed("a"), key(keys::tab), typed("b")},
                 "a       b",
                 9,
                 overwrite,
                 0},
        EditCase{"TabAtAMultipleOf8GivesEightBlanks",
                 {typed("abcdefgh"), key(keys::tab), typed("X")},
                 "abcdefgh        X",
                 17,
                 overwrite,
                 0},
        EditCase{
            "TabOverwrites",
            {typed("abcdefghijk"), key(keys::home), key(keys::right), key(keys::tab), typed("X")},
            "a       Xjk",
            9,
            overwrite,
            0},
        EditCase{"TabInsertsAndKeepsInsertMode",
                 {typed("abc"), key(keys::home), key(keys::right), key(keys::insert),
                  key(keys::tab), typed("X")},
                 "a       Xbc",
                 9,
                 insert,
                 0},
        EditCase{"CtrlLeftToTheStartOfTheLastWord",
                 {typed("one two.three"), key(keys::ctrlLeft), typed("X")},
                 "one two.Xhree",
                 9,
                 overwrite,
                 0},
        EditCase{"CtrlLeftTwice",
                 {typed("one two.three"), key(keys::ctrlLeft), key(keys::ctrlLeft), typed("X")},
                 "one Xwo.three",
                 5,
                 overwrite,
                 0},
        EditCase{"CtrlLeftFromInsideAWord",
                 {typed("abc def"), key(keys::left), key(keys::ctrlLeft), typed("X")},
                 "abc Xef",
                 5,
                 overwrite,
                 0},
        EditCase{"CtrlLeftOverTrailingBlanks",
                 {typed("ab  "), key(keys::ctrlLeft), typed("X")},
                 "Xb  ",
                 1,
                 overwrite,
                 0},
        EditCase{"CtrlLeftAtTheStart",
                 {typed("ab"), key(keys::home), key(keys::ctrlLeft), typed("X")},
                 "Xb",
                 1,
                 overwrite,
                 0},
        EditCase{"AccentedLettersBelongToWords",
                 {typed("a\u00e9b c"), key(keys::ctrlLeft), key(keys::ctrlLeft), typed("X")},
                 "X\u00e9b c",
                 1,
                 overwrite,
                 0},
        EditCase{"CtrlRightToTheNextWord",
                 {typed("one two.three"), key(keys::home), key(keys::ctrlRight), typed("X")},
                 "one Xwo.three",
                 5,
                 overwrite,
                 0},
        EditCase{"CtrlRightOverPunctuation",
                 {typed("one two.three"), key(keys::home), key(keys::ctrlRight),
                  key(keys::ctrlRight), typed("X")},
                 "one two.Xhree",
                 9,
                 overwrite,
                 0},
        EditCase{"CtrlRightPastTheLastWordGoesToTheEnd",
                 {typed("one two.three"), key(keys::home), key(keys::ctrlRight),
                  key(keys::ctrlRight), key(keys::ctrlRight), typed("X")},
                 "one two.threeX",
                 14,
                 overwrite,
                 0},
        EditCase{
            "CtrlRightFromABlank",
            {typed("a  b"), key(keys::home), key(keys::right), key(keys::ctrlRight), typed("X")},
            "a  X",
            4,
            overwrite,
            0},
        EditCase{"CtrlEndDeletesToTheEnd",
                 {typed("abcdef"), key(keys::left), key(keys::left), key(keys::left),
                  key(keys::ctrlEnd), typed("X")},
                 "abcX",
                 4,
                 overwrite,
                 0},
        EditCase{"HomeAndEnd",
                 {typed("bc"), key(keys::home), typed("a"), key(keys::end), typed("d")},
                 "acd",
                 3,
                 overwrite,
                 0},
        EditCase{"EndThenTypingAppends",
                 {typed("ab"), key(keys::home), key(keys::end), typed("c")},
                 "abc",
                 3,
                 overwrite,
                 0},
        // The length limit and the keys that are refused with the bell.
        EditCase{"CharacterPastTheLimitRefused",
                 {typed(fullLine), typed("b")},
                 fullLine,
                 maxLineLength,
                 overwrite,
                 1},
        EditCase{"RefusedInInsertModeToo",
                 {typed(fullLine), key(keys::home), key(keys::insert), typed("b")},
                 fullLine,
                 0,
                 insert,
                 1},
        EditCase{"OverwritingAFullLineIsFine",
                 {typed(fullLine), key(keys::home), typed("b")},
                 "b" + fullLine.substr(1),
                 1,
                 overwrite,
                 0},
        EditCase{"RightAtTheEndOfAFullLine",
                 {typed(fullLine), key(keys::right), key(keys::left), typed("b")},
                 fullLine.substr(1) + "b",
                 maxLineLength,
                 overwrite,
                 1},
        EditCase{"TheLimitCountsCharactersNotBytes",
                 {typed(repeated("\u00e9", maxLineLength)), typed("x")},
                 repeated("\u00e9", maxLineLength),
                 maxLineLength,
                 overwrite,
                 1},
        EditCase{"UpDownAndCtrlHomeChangeNothing",
                 {typed("ab"), key(keys::up), key(keys::down), key(keys::ctrlHome), typed("c")},
                 "abc",
                 3,
                 overwrite,
                 3},
        EditCase{"TabStopsWhereTheLineIsFull",
                 {typed(std::string(249, 'a')), key(keys::tab), key(keys::end),
                  key(keys::backspace), typed("x")},
                 std::string(249, 'a') + "     x",
                 maxLineLength,
                 overwrite,
                 1},
        // Keys and texts that stand for no character are ignored.
        EditCase{"KeysOutsideTheTableDoNothing",
                 {typed("ab"), key(keys::pageUp), key(keys::pageDown), key(keys::scanCode(59)),
                  key("\x01"), key("\n"), key("\x7f"), key("\u0085"), key("xy"), key("\xff"),
                  key("\xc3"), key("\xc0\xaf"), typed("c")},
                 "abc",
                 3,
                 overwrite,
                 0},
        EditCase{"ARealReplacementCharacterIsTyped",
                 {key("\xef\xbf\xbd")},
                 "\xef\xbf\xbd",
                 1,
                 overwrite,
                 0},
        // The mode each key leaves, from "abcd" with the cursor on "c" in insert mode.
        EditCase{
            "ModeAfterHome",
            {typed("abcd"), key(keys::left), key(keys::left), key(keys::insert), key(keys::home)},
            "abcd",
            0,
            overwrite,
            0},
        EditCase{
            "ModeAfterEnd",
            {typed("abcd"), key(keys::left), key(keys::left), key(keys::insert), key(keys::end)},
            "abcd",
            4,
            overwrite,
            0},
        EditCase{"ModeAfterCtrlEnd",
                 {typed("abcd"), key(keys::left), key(keys::left), key(keys::insert),
                  key(keys::ctrlEnd)},
                 "ab",
                 2,
                 overwrite,
                 0},
        EditCase{
            "ModeAfterEsc",
            {typed("abcd"), key(keys::left), key(keys::left), key(keys::insert), key(keys::escape)},
            "",
            0,
            overwrite,
            0},
        EditCase{
            "ModeAfterUp",
            {typed("abcd"), key(keys::left), key(keys::left), key(keys::insert), key(keys::up)},
            "abcd",
            2,
            insert,
            1},
        EditCase{"ModeAfterPageDown",
                 {typed("abcd"), key(keys::left), key(keys::left), key(keys::insert),
                  key(keys::pageDown)},
                 "abcd",
                 2,
                 insert,
                 0}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// Enter and Ctrl+C end the editing wherever the cursor stands and leave the
// line as it was.
TEST(LineEditor, EnterFinishesAndCtrlCCancels) {
    // Both keys go through the same checks and differ only in the effect they report, which is
    // what tells a caller whether to take the line or drop it.
    for (const auto& [keyText, effect] : {std::pair{keys::enter, KeyEffect::Finished},
                                          std::pair{keys::ctrlC, KeyEffect::Cancelled}}) {
        // None of these values is what a fresh line has, and the cursor is at neither end. A key
        // that cleared the line, moved the cursor or went back to overwriting would therefore be
        // noticed below.
        EditedLine line{.text = U"abc", .cursor = 1, .mode = EditMode::Insert};
        EXPECT_EQ(applyKey(line, keyText), effect);
        // Cancelling does not empty the line either: unlike Esc, Ctrl+C leaves the text in place.
        EXPECT_EQ(line.text, U"abc");
        EXPECT_EQ(line.cursor, 1u);
        // Insert mode survives as well, although keys such as Home and End switch it off.
        EXPECT_EQ(line.mode, EditMode::Insert);
    }
}

}  // namespace
}  // namespace lumepath
