// Key scripts for replaying LUMEPATH without a keyboard: a plain text file,
// one key per line. A line "<Name>" is a named key (<Enter>, <Up>, <KP8>,
// <NumLockOff>, ...); any other line types each of its characters as one key.
// Empty lines are skipped; <Space> types a blank.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumepath {

struct KeyScript {
    std::vector<std::string> keyTexts;  // as the program takes them, one a key
};

// Resolves the keypad the way the window does: digits and "." give their
// characters while Num Lock is on (the start state), navigation keys while
// it is off. Returns nullopt and names the bad line in error for an unknown key name.
std::optional<KeyScript> parseKeyScript(std::string_view scriptText, std::string& error);

}  // namespace lumepath
