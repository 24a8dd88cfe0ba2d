// The translation of SDL key presses and text events into key texts, from
// tables, without a window: each row is one key press with the text SDL sends
// after it (if any) and the key texts the queue must receive.
#include "window/key_translation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/key_texts.h"
#include "display/screen.h"

namespace lumepath {
namespace {

// One case for the table below. The rows are filled by position, so a new field has to go at the
// end or each row must change with it. An empty expected list is a real expectation: the press and
// its text together must put nothing in the queue.
struct KeyRow {
    const char* name;  // the test's name: letters, digits and underscores
    // The scancode is the key's position and the keycode is what the layout puts there. They are
    // separate fields because they can disagree: CtrlCOnAnotherKey pairs the position of J with
    // the keycode of c.
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    // A mask of KMOD bits. Left and right keys have bits of their own, which matters for Alt: "["
    // typed with KMOD_RALT is expected to arrive, while "9" typed with KMOD_LALT is expected to be
    // dropped.
    Uint16 modifiers;
    // With std::nullopt no text event follows, so such a row checks the press alone and cannot
    // show whether a text would have been accepted. To check that a text is dropped, a row must
    // carry that text, as Keypad8 carries "8".
    std::optional<std::string> text;  // what SDL sends after the press
    std::vector<std::string> expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// KeyRow. A failure then shows the row's name instead of a dump of the struct's bytes.
void PrintTo(const KeyRow& row, std::ostream* out) {
    *out << row.name;
}

// The press and its text as the window passes them on.
std::vector<std::string> keyTextsOf(const KeyRow& row) {
    // One call gives both answers: the key text of the press itself, if it has one, and whether
    // the text event after it counts.
    TranslatedKeyPress translated = translateKeyPress({row.scancode, row.keycode, row.modifiers});
    std::vector<std::string> keyTexts;
    // The press's own key text goes in before those of the text event, the order in which the
    // events arrive. The comparison of whole lists depends on that order.
    if (translated.keyText) {
        keyTexts.push_back(*translated.keyText);
    }
    // This check keeps a key from counting twice. For Keypad8 without Num Lock the press gives
    // keys::up and the "8" after it must be refused, leaving one entry; for LetterA the press
    // gives nothing and the accepted "a" is the only entry.
    if (row.text && translated.followingText == FollowingText::Accept) {
        // A single text event can hold several characters, and each becomes an entry of its own,
        // so "ab" would add two.
        for (const std::string& keyText : textKeys(*row.text)) {
            keyTexts.push_back(keyText);
        }
    }
    return keyTexts;
}

// Has no state of its own; it exists to tie the KeyRow parameter to the TEST_P below.
class KeyTranslation : public ::testing::TestWithParam<KeyRow> {};

// Runs once for each row. Whole vectors are compared, so a surplus key or a wrong order fails just
// as a missing key does.
TEST_P(KeyTranslation, GivesTheKeyTexts) {
    EXPECT_EQ(keyTextsOf(GetParam()), GetParam().expected);
}

using S = std::string;
constexpr Uint16 none = KMOD_NONE;
// The Num Lock state during the press, not a press of the Num Lock key, which has its own row,
// NumLockKey.
constexpr Uint16 num = KMOD_NUM;

// The lambda at the end turns each row's name into the test's name, so names must be unique within
// the table. F1, F5 and F10 expect codes 59, 63 and 68, one step per key; F12 expects 134, outside
// that run, and F11 expects nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTranslation,
    ::testing::Values(
        // Characters come only from the text that follows a press.
        KeyRow{"LetterA", SDL_SCANCODE_A, SDLK_a, none, "a", {"a"}},
        KeyRow{"ShiftedLetter", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, "A", {"A"}},
        KeyRow{"Digit", SDL_SCANCODE_8, SDLK_8, none, "8", {"8"}},
        KeyRow{"Bracket", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, none, "[", {"["}},
        KeyRow{"LetterWithoutText", SDL_SCANCODE_A, SDLK_a, none, std::nullopt, {}},
        KeyRow{"AccentedText", SDL_SCANCODE_E, SDLK_e, none, "\xC3\xA9", {"\xC3\xA9"}},
        KeyRow{"EuroSign", SDL_SCANCODE_E, SDLK_e, KMOD_RALT, "\xE2\x82\xAC", {"\xE2\x82\xAC"}},
        KeyRow{"AltGrText", SDL_SCANCODE_8, SDLK_8, KMOD_RALT, "[", {"["}},
        // Keys without a character.
        KeyRow{"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, none, std::nullopt, {S{keys::enter}}},
        KeyRow{"KeypadEnter",
               SDL_SCANCODE_KP_ENTER,
               SDLK_KP_ENTER,
               none,
               std::nullopt,
               {S{keys::enter}}},
        KeyRow{"KeypadEnterNumLock",
               SDL_SCANCODE_KP_ENTER,
               SDLK_KP_ENTER,
               num,
               std::nullopt,
               {S{keys::enter}}},
        KeyRow{"Backspace",
               SDL_SCANCODE_BACKSPACE,
               SDLK_BACKSPACE,
               none,
               std::nullopt,
               {S{keys::backspace}}},
        KeyRow{"Tab", SDL_SCANCODE_TAB, SDLK_TAB, none, std::nullopt, {S{keys::tab}}},
        // The second Return, the keypad's Tab and Backspace: the same texts
        // by other positions.
        KeyRow{"Return2", SDL_SCANCODE_RETURN2, SDLK_RETURN2, none, std::nullopt, {S{keys::enter}}},
        KeyRow{"KeypadTab", SDL_SCANCODE_KP_TAB, SDLK_KP_TAB, none, std::nullopt, {S{keys::tab}}},
        KeyRow{"KeypadBackspace",
               SDL_SCANCODE_KP_BACKSPACE,
               SDLK_KP_BACKSPACE,
               none,
               std::nullopt,
               {S{keys::backspace}}},
        KeyRow{"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, none, std::nullopt, {S{keys::escape}}},
        KeyRow{"F1", SDL_SCANCODE_F1, SDLK_F1, none, std::nullopt, {keys::scanCode(59)}},
        KeyRow{"F5", SDL_SCANCODE_F5, SDLK_F5, none, std::nullopt, {keys::scanCode(63)}},
        KeyRow{"F10", SDL_SCANCODE_F10, SDLK_F10, none, std::nullopt, {keys::scanCode(68)}},
        KeyRow{"F11GivesNoKey", SDL_SCANCODE_F11, SDLK_F11, none, std::nullopt, {}},
        KeyRow{"F12", SDL_SCANCODE_F12, SDLK_F12, none, std::nullopt, {keys::scanCode(134)}},
        // The cursor block, plain and with Ctrl.
        KeyRow{"Up", SDL_SCANCODE_UP, SDLK_UP, none, std::nullopt, {keys::up}},
        KeyRow{"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, none, std::nullopt, {keys::down}},
        KeyRow{"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, none, std::nullopt, {keys::left}},
        KeyRow{"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, none, std::nullopt, {keys::right}},
        KeyRow{"Home", SDL_SCANCODE_HOME, SDLK_HOME, none, std::nullopt, {keys::home}},
        KeyRow{"End", SDL_SCANCODE_END, SDLK_END, none, std::nullopt, {keys::end}},
        KeyRow{"PageUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, none, std::nullopt, {keys::pageUp}},
        KeyRow{
            "PageDown", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, none, std::nullopt, {keys::pageDown}},
        KeyRow{"Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, none, std::nullopt, {keys::insert}},
        KeyRow{"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, none, std::nullopt, {keys::del}},
        KeyRow{
            "CtrlLeft", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL, std::nullopt, {keys::ctrlLeft}},
        KeyRow{"CtrlRight",
               SDL_SCANCODE_RIGHT,
               SDLK_RIGHT,
               KMOD_RCTRL,
               std::nullopt,
               {keys::ctrlRight}},
        KeyRow{"CtrlEnd", SDL_SCANCODE_END, SDLK_END, KMOD_LCTRL, std::nullopt, {keys::ctrlEnd}},
        KeyRow{
            "CtrlHome", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_LCTRL, std::nullopt, {keys::ctrlHome}},
        // The keypad: digits with Num Lock on, a cursor block with it off.
        KeyRow{"Keypad8NumLock", SDL_SCANCODE_KP_8, SDLK_KP_8, num, "8", {"8"}},
        KeyRow{"Keypad5NumLock", SDL_SCANCODE_KP_5, SDLK_KP_5, num, "5", {"5"}},
        KeyRow{"KeypadPointNumLock", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, num, ".", {"."}},
        KeyRow{"Keypad8", SDL_SCANCODE_KP_8, SDLK_KP_8, none, "8", {keys::up}},
        KeyRow{"Keypad2", SDL_SCANCODE_KP_2, SDLK_KP_2, none, "2", {keys::down}},
        KeyRow{"Keypad4", SDL_SCANCODE_KP_4, SDLK_KP_4, none, "4", {keys::left}},
        KeyRow{"Keypad6", SDL_SCANCODE_KP_6, SDLK_KP_6, none, "6", {keys::right}},
        KeyRow{"Keypad7", SDL_SCANCODE_KP_7, SDLK_KP_7, none, "7", {keys::home}},
        KeyRow{"Keypad1", SDL_SCANCODE_KP_1, SDLK_KP_1, none, "1", {keys::end}},
        KeyRow{"Keypad9", SDL_SCANCODE_KP_9, SDLK_KP_9, none, "9", {keys::pageUp}},
        KeyRow{"Keypad3", SDL_SCANCODE_KP_3, SDLK_KP_3, none, "3", {keys::pageDown}},
        KeyRow{"Keypad0", SDL_SCANCODE_KP_0, SDLK_KP_0, none, "0", {keys::insert}},
        KeyRow{"KeypadPoint", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, none, ".", {keys::del}},
        KeyRow{"Keypad5", SDL_SCANCODE_KP_5, SDLK_KP_5, none, "5", {}},
        KeyRow{"CtrlKeypad4",
               SDL_SCANCODE_KP_4,
               SDLK_KP_4,
               KMOD_LCTRL,
               std::nullopt,
               {keys::ctrlLeft}},
        KeyRow{"CtrlKeypad7",
               SDL_SCANCODE_KP_7,
               SDLK_KP_7,
               KMOD_LCTRL,
               std::nullopt,
               {keys::ctrlHome}},
        KeyRow{"KeypadDivide", SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, none, "/", {"/"}},
        KeyRow{"KeypadMinusNumLock", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, num, "-", {"-"}},
        // Ctrl and left Alt: X11 still sends digits, which are dropped.
        KeyRow{"CtrlDigitText", SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL, "1", {}},
        KeyRow{"RightCtrlDigitText", SDL_SCANCODE_0, SDLK_0, KMOD_RCTRL, "0", {}},
        KeyRow{"CtrlEqualsText", SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_LCTRL, "=", {}},
        KeyRow{"AltDigitText", SDL_SCANCODE_9, SDLK_9, KMOD_LALT, "9", {}},
        KeyRow{"CtrlC", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, std::nullopt, {S{keys::ctrlC}}},
        KeyRow{"RightCtrlCNumLock",
               SDL_SCANCODE_C,
               SDLK_c,
               KMOD_RCTRL | KMOD_NUM,
               std::nullopt,
               {S{keys::ctrlC}}},
        // Ctrl+C follows the letter, wherever the layout puts it.
        KeyRow{"CtrlCOnAnotherKey",
               SDL_SCANCODE_J,
               SDLK_c,
               KMOD_LCTRL,
               std::nullopt,
               {S{keys::ctrlC}}},
        KeyRow{"CtrlX", SDL_SCANCODE_X, SDLK_x, KMOD_LCTRL, std::nullopt, {}},
        KeyRow{"PlainC", SDL_SCANCODE_C, SDLK_c, none, "c", {"c"}},
        KeyRow{"Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt, {}},
        KeyRow{"NumLockKey", SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, num, std::nullopt, {}},
        KeyRow{"CapsLock", SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, KMOD_CAPS, std::nullopt, {}}),
    [](const ::testing::TestParamInfo<KeyRow>& info) { return std::string{info.param.name}; });

// A case for textKeys alone, with no key press or modifiers involved. An empty expected list means
// that nothing in the text counts as a key.
struct TextRow {
    const char* name;
    std::string text;
    std::vector<std::string> expected;
};

// Overload for the second row type, for the same reason as the one for KeyRow.
void PrintTo(const TextRow& row, std::ostream* out) {
    *out << row.name;
}

class TextKeys : public ::testing::TestWithParam<TextRow> {};

// Checks the splitting by itself, so that a failure here points at textKeys and not at the choice
// made by translateKeyPress.
TEST_P(TextKeys, SplitIntoOneKeyTextPerCodePoint) {
    EXPECT_EQ(textKeys(GetParam().text), GetParam().expected);
}

// The rows with bad bytes mostly end in a good character, to show that dropping a sequence does
// not swallow what follows it. The overlong row would give "/" twice if its first two bytes were
// decoded; one "/" is expected. A hex escape takes in every hex digit after it, so a letter placed
// right behind one must not be a to f; hence y, z, q and k.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextKeys,
    ::testing::Values(
        TextRow{"TwoLetters", "ab", {"a", "b"}},
        TextRow{"TwoAndThreeBytes", "\xC3\xA9\xE2\x82\xAC", {"\xC3\xA9", "\xE2\x82\xAC"}},
        TextRow{"FourBytes", "\xF0\x9F\x94\xAD", {"\xF0\x9F\x94\xAD"}},
        TextRow{"DeleteIsNoKey", "x\x7Fy", {"x", "y"}},
        TextRow{"C1ControlIsNoKey", "\xC2\x85z", {"z"}},
        TextRow{"StrayByteIsNoKey", "\xFFq", {"q"}}, TextRow{"CutSequenceIsNoKey", "\xC3", {}},
        TextRow{"CutSequenceThenLetter", "\xE2\x82z", {"z"}},
        TextRow{"OverlongSlashIsNoKey", "\xC0\xAF/", {"/"}},
        TextRow{"SurrogateIsNoKey", "\xED\xA0\x80k", {"k"}}, TextRow{"Empty", "", {}}),
    [](const ::testing::TestParamInfo<TextRow>& info) { return std::string{info.param.name}; });

// Whatever the key and the modifiers, a press alone never gives a
// one-character key text other than the four control keys and Ctrl+C, and a
// longer text is always NUL and a code.
TEST(KeyTranslationSweep, PressesAloneNeverGiveCharacters) {
    // Single modifiers first, then two combinations. Each set is tried with each scancode in the
    // loop below.
    const Uint16 modifierSets[] = {KMOD_NONE,
                                   KMOD_LSHIFT,
                                   KMOD_LCTRL,
                                   KMOD_RCTRL,
                                   KMOD_LALT,
                                   KMOD_RALT,
                                   KMOD_NUM,
                                   KMOD_CAPS,
                                   KMOD_MODE,
                                   KMOD_NUM | KMOD_LSHIFT,
                                   KMOD_LCTRL | KMOD_LALT};
    // Walks the whole numeric range, including values without a named key, so the rule is also
    // tested on keys that the table leaves out. The counter is an int because the enumeration has
    // no increment operator.
    for (int code = SDL_SCANCODE_A; code < SDL_NUM_SCANCODES; ++code) {
        const auto scancode = static_cast<SDL_Scancode>(code);
        // The macro sets SDLK_SCANCODE_MASK in the scancode. For keys such as F1 the result is
        // their real keycode, but for SDL_SCANCODE_C it differs from SDLK_c, so real letter
        // keycodes are covered by the table and not here.
        const SDL_Keycode keycode = SDL_SCANCODE_TO_KEYCODE(scancode);
        for (const Uint16 modifiers : modifierSets) {
            // Only the press's own key text is kept; the verdict on a following text plays no part
            // in this sweep.
            const auto keyText = translateKeyPress({scancode, keycode, modifiers}).keyText;
            // Giving no key text is allowed for any press. Which presses must give one is the
            // table's business.
            if (!keyText) {
                continue;
            }
            // Added to the message of any failure in this pass of the loop; without it, a failure
            // would not say which of the many presses caused it.
            SCOPED_TRACE(::testing::Message() << "scancode " << code << " modifiers " << modifiers);
            if (keyText->size() == 1) {
                const bool controlKey = *keyText == keys::enter || *keyText == keys::backspace ||
                                        *keyText == keys::tab || *keyText == keys::escape;
                // The character is printed as a number because control characters would be
                // invisible in the output.
                EXPECT_TRUE(controlKey || *keyText == keys::ctrlC)
                    << "one-character text " << int{(*keyText)[0]};
            } else {
                // An empty key text lands in this branch too and fails here, 0 against 2. Without
                // the length check it would pass the next line, since index 0 of an empty
                // std::string reads as NUL. ASSERT also ends the whole sweep at the first wrong
                // length, whereas the EXPECT checks let it go on.
                ASSERT_EQ(keyText->size(), 2u);
                // The code in the second place is not checked; the table's rows pin it for the
                // keys they name.
                EXPECT_EQ((*keyText)[0], '\0');
            }
        }
    }
}

}  // namespace
}  // namespace lumepath
