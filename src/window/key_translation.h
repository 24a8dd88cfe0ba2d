// SDL's keyboard events as the key texts of the key queue: one character for
// a character key, NUL and a PC scan code for a key without one. Pure, so
// that it can be tested without a window: SDL's scan codes are placed in the
// table of keys by position (core/key_positions.h) that the page's key
// mapping is generated from.
#pragma once

#include <SDL_keyboard.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumepath {

// What becomes of text that SDL delivers after a key press: kept, or dropped
// because the key press already said all there is (a keypad key acting as a
// cursor key) or because Ctrl or Alt was held, when X11 still sends the plain
// digit for Ctrl+1 and the like.
enum class FollowingText { Accept, Drop };

struct KeyPress {
    SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
    SDL_Keycode keycode = SDLK_UNKNOWN;
    Uint16 modifiers = KMOD_NONE;  // as the event carried them
};

struct TranslatedKeyPress {
    std::optional<std::string> keyText;  // none for keys that bring text, and for F11
    FollowingText followingText = FollowingText::Accept;
};

TranslatedKeyPress translateKeyPress(const KeyPress& press);

// The key texts of one text event: each code point's own bytes, leaving out
// control characters and malformed bytes, which are no keys.
std::vector<std::string> textKeys(std::string_view utf8Text);

}  // namespace lumepath
