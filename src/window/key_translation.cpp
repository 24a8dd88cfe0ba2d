// The mapping from SDL's scan codes, key codes and modifiers to key texts.
#include "window/key_translation.h"

#include "core/key_positions.h"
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

// Where SDL's scan codes stand in the table of keys by position. The
// keypad's digit keys stand for the cursor keys they are while Num Lock is
// off; with it on they never come this far.
struct ScancodePosition {
    SDL_Scancode scancode;
    std::string_view position;
};

constexpr ScancodePosition scancodePositions[] = {
    {SDL_SCANCODE_RETURN, "Enter"},
    {SDL_SCANCODE_RETURN2, "Enter"},
    {SDL_SCANCODE_KP_ENTER, "NumpadEnter"},
    {SDL_SCANCODE_BACKSPACE, "Backspace"},
    {SDL_SCANCODE_KP_BACKSPACE, "NumpadBackspace"},
    {SDL_SCANCODE_TAB, "Tab"},
    {SDL_SCANCODE_KP_TAB, "Tab"},
    {SDL_SCANCODE_ESCAPE, "Escape"},
    {SDL_SCANCODE_F1, "F1"},
    {SDL_SCANCODE_F2, "F2"},
    {SDL_SCANCODE_F3, "F3"},
    {SDL_SCANCODE_F4, "F4"},
    {SDL_SCANCODE_F5, "F5"},
    {SDL_SCANCODE_F6, "F6"},
    {SDL_SCANCODE_F7, "F7"},
    {SDL_SCANCODE_F8, "F8"},
    {SDL_SCANCODE_F9, "F9"},
    {SDL_SCANCODE_F10, "F10"},
    {SDL_SCANCODE_F12, "F12"},
    {SDL_SCANCODE_UP, "ArrowUp"},
    {SDL_SCANCODE_DOWN, "ArrowDown"},
    {SDL_SCANCODE_LEFT, "ArrowLeft"},
    {SDL_SCANCODE_RIGHT, "ArrowRight"},
    {SDL_SCANCODE_HOME, "Home"},
    {SDL_SCANCODE_END, "End"},
    {SDL_SCANCODE_PAGEUP, "PageUp"},
    {SDL_SCANCODE_PAGEDOWN, "PageDown"},
    {SDL_SCANCODE_INSERT, "Insert"},
    {SDL_SCANCODE_DELETE, "Delete"},
    {SDL_SCANCODE_KP_8, "Numpad8"},
    {SDL_SCANCODE_KP_2, "Numpad2"},
    {SDL_SCANCODE_KP_4, "Numpad4"},
    {SDL_SCANCODE_KP_6, "Numpad6"},
    {SDL_SCANCODE_KP_7, "Numpad7"},
    {SDL_SCANCODE_KP_1, "Numpad1"},
    {SDL_SCANCODE_KP_9, "Numpad9"},
    {SDL_SCANCODE_KP_3, "Numpad3"},
    {SDL_SCANCODE_KP_0, "Numpad0"},
    {SDL_SCANCODE_KP_PERIOD, "NumpadDecimal"},
};

// The key text of a key press that brings no text of its own, if it has one.
// Keys are told apart by position (scan code) except Ctrl+C, which follows
// the letter wherever the layout puts it.
std::optional<std::string> keyPressText(SDL_Scancode scancode, SDL_Keycode keycode, bool ctrlHeld) {
    for (const ScancodePosition& place : scancodePositions) {
        if (place.scancode != scancode) {
            continue;
        }
        if (const PositionKey* key = positionKey(place.position)) {
            return std::string{ctrlHeld ? key->withCtrl : key->plain};
        }
    }
    if (ctrlHeld && keycode == SDLK_c) {
        return std::string{keys::ctrlC};
    }
    return std::nullopt;
}

}  // namespace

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
