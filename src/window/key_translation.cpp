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

// The PC scan codes of the cursor block, plain and with Ctrl. The keypad
// keys reach here only while Num Lock is off, when they are cursor keys too.
struct ScanCodes {
    unsigned char plain;
    unsigned char withCtrl;
};

std::optional<ScanCodes> cursorKeyCodes(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_KP_8:
            return ScanCodes{72, 141};
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_KP_2:
            return ScanCodes{80, 145};
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_KP_4:
            return ScanCodes{75, 115};
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_KP_6:
            return ScanCodes{77, 116};
        case SDL_SCANCODE_HOME:
        case SDL_SCANCODE_KP_7:
            return ScanCodes{71, 119};
        case SDL_SCANCODE_END:
        case SDL_SCANCODE_KP_1:
            return ScanCodes{79, 117};
        case SDL_SCANCODE_PAGEUP:
        case SDL_SCANCODE_KP_9:
            return ScanCodes{73, 132};
        case SDL_SCANCODE_PAGEDOWN:
        case SDL_SCANCODE_KP_3:
            return ScanCodes{81, 118};
        case SDL_SCANCODE_INSERT:
        case SDL_SCANCODE_KP_0:
            return ScanCodes{82, 146};
        case SDL_SCANCODE_DELETE:
        case SDL_SCANCODE_KP_PERIOD:
            return ScanCodes{83, 147};
        default:
            return std::nullopt;
    }
}

// The key text of a key press that brings no text of its own, if it has one.
// Keys are told apart by position (scan code) except Ctrl+C, which follows
// the letter wherever the layout puts it.
std::optional<std::string> keyPressText(SDL_Scancode scancode, SDL_Keycode keycode, bool ctrlHeld) {
    switch (scancode) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_RETURN2:
        case SDL_SCANCODE_KP_ENTER:
            return std::string{keys::enter};
        case SDL_SCANCODE_BACKSPACE:
        case SDL_SCANCODE_KP_BACKSPACE:
            return std::string{keys::backspace};
        case SDL_SCANCODE_TAB:
        case SDL_SCANCODE_KP_TAB:
            return std::string{keys::tab};
        case SDL_SCANCODE_ESCAPE:
            return std::string{keys::escape};
        case SDL_SCANCODE_F12:
            return keys::scanCode(134);
        default:
            break;
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
        return keys::scanCode(static_cast<unsigned char>(59 + (scancode - SDL_SCANCODE_F1)));
    }
    if (const auto codes = cursorKeyCodes(scancode)) {
        return keys::scanCode(ctrlHeld ? codes->withCtrl : codes->plain);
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
