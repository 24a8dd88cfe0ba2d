// The key texts the window gives for the keys a browser names too, for
// holding the page's own key mapping against. Without SDL's types, so that a
// tool outside the window can print them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lumepath {

struct NamedKeyTexts {
    std::string position;  // the key's code in the UI Events list of keyboard codes
    std::optional<std::string> plain;
    std::optional<std::string> withCtrl;
};

// Every key of the window's position table that has such a name, through
// the window's translation of a press without and with Ctrl (and with Num
// Lock off, when the keypad is a cursor block).
std::vector<NamedKeyTexts> namedKeyTexts();

struct CtrlLetterText {
    char letter = 'a';
    std::optional<std::string> keyText;
};

// Ctrl with each letter from a to z, as a US layout places them.
std::vector<CtrlLetterText> ctrlLetterTexts();

}  // namespace lumepath
