// The window's key translation run over its own position table and over
// Ctrl with every letter.
#include "window/named_key_texts.h"

#include "window/key_translation.h"

namespace lumepath {

std::vector<NamedKeyTexts> namedKeyTexts() {
    std::vector<NamedKeyTexts> named;
    for (const PositionKey& key : positionKeys()) {
        // Return2 and the keypad's Tab have an empty position, so there is no name to list them
        // under.
        if (key.position.empty()) {
            continue;
        }
        // The table matches by scan code before any key code is looked at, so this value does not
        // affect the result here.
        const SDL_Keycode keycode = SDL_SCANCODE_TO_KEYCODE(key.scancode);
        named.push_back({std::string{key.position},
                         translateKeyPress({key.scancode, keycode, KMOD_NONE}).keyText,
                         translateKeyPress({key.scancode, keycode, KMOD_LCTRL}).keyText});
    }
    return named;
}

std::vector<CtrlLetterText> ctrlLetterTexts() {
    std::vector<CtrlLetterText> letters;
    for (int offset = 0; offset < 26; ++offset) {
        // Letters run consecutively in both enumerations: offset 2 gives SDL_SCANCODE_C and
        // SDLK_c, the one pair that yields a key text; the other letters stay in the list with
        // none.
        const auto scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + offset);
        const SDL_Keycode keycode = SDLK_a + offset;
        letters.push_back({static_cast<char>('a' + offset),
                           translateKeyPress({scancode, keycode, KMOD_LCTRL}).keyText});
    }
    return letters;
}

}  // namespace lumepath
