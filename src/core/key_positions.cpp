// The table of keys by position. Constants only: nothing is made at start-up.
#include "core/key_positions.h"

#include <algorithm>

#include "core/key_texts.h"

namespace lumepath {
namespace {

// F1 to F10 give 59 to 68; F11 gives no key (each host takes it for full
// screen), and F12 stands apart. Kept here so that the table's views of them
// stay valid.
constexpr keys::ScanCodeText functionKeys[] = {
    keys::scanCodeText(59), keys::scanCodeText(60), keys::scanCodeText(61), keys::scanCodeText(62),
    keys::scanCodeText(63), keys::scanCodeText(64), keys::scanCodeText(65), keys::scanCodeText(66),
    keys::scanCodeText(67), keys::scanCodeText(68)};

}  // namespace

// The span looks into a static table, so it and the rows found through it stay valid for as long
// as the program runs.
std::span<const PositionKey> positionKeys() {
    using namespace keys;
    // Each row gives the position, the plain text and the text with Ctrl; where the two texts are
    // the same constant, Ctrl makes no difference. The scan code constants become views of exactly
    // two characters, needed because the first is NUL, and the views point into constants that
    // must outlive the table. The keypad rows repeat the cursor keys' texts, so Numpad8 gives NUL
    // and 72 just as ArrowUp does, and only their last field tells them apart.
    static constexpr PositionKey table[] = {
        {"Enter", enter, enter},
        {"NumpadEnter", enter, enter},
        {"Backspace", backspace, backspace},
        {"NumpadBackspace", backspace, backspace},
        {"Tab", tab, tab},
        {"Escape", escape, escape},
        {"F1", functionKeys[0], functionKeys[0]},
        {"F2", functionKeys[1], functionKeys[1]},
        {"F3", functionKeys[2], functionKeys[2]},
        {"F4", functionKeys[3], functionKeys[3]},
        {"F5", functionKeys[4], functionKeys[4]},
        {"F6", functionKeys[5], functionKeys[5]},
        {"F7", functionKeys[6], functionKeys[6]},
        {"F8", functionKeys[7], functionKeys[7]},
        {"F9", functionKeys[8], functionKeys[8]},
        {"F10", functionKeys[9], functionKeys[9]},
        {"F12", f12, f12},
        {"ArrowUp", up, ctrlUp},
        {"ArrowDown", down, ctrlDown},
        {"ArrowLeft", left, ctrlLeft},
        {"ArrowRight", right, ctrlRight},
        {"Home", home, ctrlHome},
        {"End", end, ctrlEnd},
        {"PageUp", pageUp, ctrlPageUp},
        {"PageDown", pageDown, ctrlPageDown},
        {"Insert", insert, ctrlInsert},
        {"Delete", del, ctrlDelete},
        {"Numpad8", up, ctrlUp, true},
        {"Numpad2", down, ctrlDown, true},
        {"Numpad4", left, ctrlLeft, true},
        {"Numpad6", right, ctrlRight, true},
        {"Numpad7", home, ctrlHome, true},
        {"Numpad1", end, ctrlEnd, true},
        {"Numpad9", pageUp, ctrlPageUp, true},
        {"Numpad3", pageDown, ctrlPageDown, true},
        {"Numpad0", insert, ctrlInsert, true},
        {"NumpadDecimal", del, ctrlDelete, true},
    };
    return table;
}

// Compares whole names, case included, row by row. F11 and Numpad5 have no row and give nullptr,
// so the caller has to test the result.
const PositionKey* positionKey(std::string_view position) {
    const std::span<const PositionKey> keys = positionKeys();
    const auto found = std::find_if(keys.begin(), keys.end(), [position](const PositionKey& key) {
        return key.position == position;
    });
    // Turns the iterator into a pointer to the table's own row, which the caller does not own.
    return found != keys.end() ? &*found : nullptr;
}

}  // namespace lumepath
