// The mapping from SDL's scan codes, key codes and modifiers to key texts.
#include "window/key_translation.h"

#include "core/key_texts.h"
#include "core/utf8.h"

namespace lumepath {
namespace {

bool isKeypadDigitKey(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_KP_0:
        case SDL_SCANCODE_KP_1:
        case SDL_SCANCODE_KP_2:
        case SDL_SCANCODE_KP_3:
        case SDL_SCANCODE_KP_4:
        case SDL_SCANCODE_KP_5:
        case SDL_SCANCODE_KP_6:
        case SDL_SCANCODE_KP_7:
        case SDL_SCANCODE_KP_8:
        case SDL_SCANCODE_KP_9:
        case SDL_SCANCODE_KP_PERIOD:
            return true;
        default:
            return false;
    }
}

// The key text of a key press that brings no text of its own, if it has one.
// Keys are told apart by position (scan code) except Ctrl+C, which follows
// the letter wherever the layout puts it.
std::optional<std::string> keyPressText(SDL_Scancode scancode, SDL_Keycode keycode, bool ctrlHeld) {
    for (const PositionKey& key : positionKeys()) {
        if (key.scancode == scancode) {
            return ctrlHeld ? key.withCtrl : key.plain;
        }
    }
    if (ctrlHeld && keycode == SDLK_c) {
        return std::string{keys::ctrlC};
    }
    return std::nullopt;
}

}  // namespace

std::span<const PositionKey> positionKeys() {
    using namespace keys;
    // The keypad's digit keys stand here for the cursor keys they are while
    // Num Lock is off; with it on they never come this far.
    static const PositionKey table[] = {
        {SDL_SCANCODE_RETURN, "Enter", std::string{enter}, std::string{enter}},
        {SDL_SCANCODE_RETURN2, "", std::string{enter}, std::string{enter}},
        {SDL_SCANCODE_KP_ENTER, "NumpadEnter", std::string{enter}, std::string{enter}},
        {SDL_SCANCODE_BACKSPACE, "Backspace", std::string{backspace}, std::string{backspace}},
        {SDL_SCANCODE_KP_BACKSPACE, "NumpadBackspace", std::string{backspace},
         std::string{backspace}},
        {SDL_SCANCODE_TAB, "Tab", std::string{tab}, std::string{tab}},
        {SDL_SCANCODE_KP_TAB, "", std::string{tab}, std::string{tab}},
        {SDL_SCANCODE_ESCAPE, "Escape", std::string{escape}, std::string{escape}},
        {SDL_SCANCODE_F1, "F1", functionKey(1), functionKey(1)},
        {SDL_SCANCODE_F2, "F2", functionKey(2), functionKey(2)},
        {SDL_SCANCODE_F3, "F3", functionKey(3), functionKey(3)},
        {SDL_SCANCODE_F4, "F4", functionKey(4), functionKey(4)},
        {SDL_SCANCODE_F5, "F5", functionKey(5), functionKey(5)},
        {SDL_SCANCODE_F6, "F6", functionKey(6), functionKey(6)},
        {SDL_SCANCODE_F7, "F7", functionKey(7), functionKey(7)},
        {SDL_SCANCODE_F8, "F8", functionKey(8), functionKey(8)},
        {SDL_SCANCODE_F9, "F9", functionKey(9), functionKey(9)},
        {SDL_SCANCODE_F10, "F10", functionKey(10), functionKey(10)},
        {SDL_SCANCODE_F12, "F12", f12, f12},
        {SDL_SCANCODE_UP, "ArrowUp", up, ctrlUp},
        {SDL_SCANCODE_DOWN, "ArrowDown", down, ctrlDown},
        {SDL_SCANCODE_LEFT, "ArrowLeft", left, ctrlLeft},
        {SDL_SCANCODE_RIGHT, "ArrowRight", right, ctrlRight},
        {SDL_SCANCODE_HOME, "Home", home, ctrlHome},
        {SDL_SCANCODE_END, "End", end, ctrlEnd},
        {SDL_SCANCODE_PAGEUP, "PageUp", pageUp, ctrlPageUp},
        {SDL_SCANCODE_PAGEDOWN, "PageDown", pageDown, ctrlPageDown},
        {SDL_SCANCODE_INSERT, "Insert", insert, ctrlInsert},
        {SDL_SCANCODE_DELETE, "Delete", del, ctrlDelete},
        {SDL_SCANCODE_KP_8, "Numpad8", up, ctrlUp},
        {SDL_SCANCODE_KP_2, "Numpad2", down, ctrlDown},
        {SDL_SCANCODE_KP_4, "Numpad4", left, ctrlLeft},
        {SDL_SCANCODE_KP_6, "Numpad6", right, ctrlRight},
        {SDL_SCANCODE_KP_7, "Numpad7", home, ctrlHome},
        {SDL_SCANCODE_KP_1, "Numpad1", end, ctrlEnd},
        {SDL_SCANCODE_KP_9, "Numpad9", pageUp, ctrlPageUp},
        {SDL_SCANCODE_KP_3, "Numpad3", pageDown, ctrlPageDown},
        {SDL_SCANCODE_KP_0, "Numpad0", insert, ctrlInsert},
        {SDL_SCANCODE_KP_PERIOD, "NumpadDecimal", del, ctrlDelete},
    };
    return table;
}

TranslatedKeyPress translateKeyPress(const KeyPress& press) {
    const bool ctrlHeld = (press.modifiers & KMOD_CTRL) != 0;
    // Right Alt is left out: on most European layouts it is AltGr, which
    // types characters such as [ ] { } @ that the program needs.
    const bool altHeld = (press.modifiers & KMOD_LALT) != 0;
    TranslatedKeyPress translated;
    translated.followingText = ctrlHeld || altHeld ? FollowingText::Drop : FollowingText::Accept;
    if (isKeypadDigitKey(press.scancode)) {
        if ((press.modifiers & KMOD_NUM) != 0) {
            return translated;  // a digit or decimal point, which arrives as text
        }
        // With Num Lock off the keypad is a cursor block (and its 5 is
        // nothing); whatever text might follow must not add a digit.
        translated.followingText = FollowingText::Drop;
    }
    translated.keyText = keyPressText(press.scancode, press.keycode, ctrlHeld);
    return translated;
}

std::vector<std::string> textKeys(std::string_view utf8Text) {
    // The strict decoder accepts only the shortest form of each code point,
    // so encoding it again gives back the very bytes it came in; a malformed
    // byte becomes U+FFFD and is no key.
    std::vector<std::string> keyTexts;
    for (const char32_t codePoint : decodeUtf8(utf8Text)) {
        if (!isControlCodePoint(codePoint) && codePoint != replacementCodePoint) {
            keyTexts.push_back(encodeUtf8(codePoint));
        }
    }
    return keyTexts;
}

}  // namespace lumepath
