// The keys that bring no text of their own, told apart by their position,
// and the key texts they give plain and with Ctrl: the one table of them for
// every host. The desktop window finds a key's row from SDL's scan code; the
// page's key mapping is generated from this table when the page is built
// (tools/key_table.cpp), so that the two hosts cannot give different texts.
#pragma once

#include <span>
#include <string_view>

namespace lumepath {

struct PositionKey {
    // The key's code in the UI Events list of keyboard codes, which is what
    // the page goes by.
    std::string_view position;
    std::string_view plain;
    std::string_view withCtrl;
    // A keypad key that is this cursor key only while Num Lock is off; with
    // it on, the key types its digit or point as any character key does.
    bool keypadCursor = false;
};

std::span<const PositionKey> positionKeys();

// The row of the key at position, or nullptr when the table has none.
const PositionKey* positionKey(std::string_view position);

}  // namespace lumepath
