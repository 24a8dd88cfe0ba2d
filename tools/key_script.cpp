// Parsing of key scripts into key texts.
#include "tools/key_script.h"

#include <map>

#include "core/key_texts.h"
#include "core/utf8.h"

namespace lumepath {

namespace {

// Turns script text into an ordered list of key texts, working through it line by line. A
// bracketed line is tried first as a Num Lock switch, then in the table of fixed names, then in
// the keypad table, where the current Num Lock state picks one of two texts; other lines are split
// into code points. Both tables are built on first use and never change, so the state carried from
// line to line is local to the parser.
const std::map<std::string, std::string, std::less<>>& namedKeys() {
    static const std::map<std::string, std::string, std::less<>> names = {
        {"Enter", std::string{keys::enter}},
        {"KPEnter", std::string{keys::enter}},
        {"Backspace", std::string{keys::backspace}},
        {"Tab", std::string{keys::tab}},
        {"Esc", std::string{keys::escape}},
        {"CtrlC", std::string{keys::ctrlC}},
        {"Space", " "},
        {"Up", keys::up},
        {"Down", keys::down},
        {"Left", keys::left},
        {"Right", keys::right},
        {"Home", keys::home},
        {"End", keys::end},
        {"PgUp", keys::pageUp},
        {"PgDn", keys::pageDown},
        {"Ins", keys::insert},
        {"Del", keys::del},
        {"CtrlLeft", keys::ctrlLeft},
        {"CtrlRight", keys::ctrlRight},
        {"CtrlEnd", keys::ctrlEnd},
        {"CtrlHome", keys::ctrlHome},
        {"F1", keys::scanCode(59)},
        {"F10", keys::scanCode(68)},
        {"KP/", "/"},
        {"KP*", "*"},
        {"KP-", "-"},
        {"KP+", "+"},
    };
    return names;
}

// The keypad keys that depend on Num Lock: their character, and the
// navigation key they act as without it.
const std::map<std::string, std::pair<std::string, std::string>, std::less<>>& keypadKeys() {
    // An empty second text means the key gives nothing with Num Lock off, as for KP5; the parser
    // then adds no entry.
    static const std::map<std::string, std::pair<std::string, std::string>, std::less<>> pad = {
        {"KP0", {"0", keys::insert}},   {"KP1", {"1", keys::end}},  {"KP2", {"2", keys::down}},
        {"KP3", {"3", keys::pageDown}}, {"KP4", {"4", keys::left}}, {"KP5", {"5", ""}},
        {"KP6", {"6", keys::right}},    {"KP7", {"7", keys::home}}, {"KP8", {"8", keys::up}},
        {"KP9", {"9", keys::pageUp}},   {"KP.", {".", keys::del}},
    };
    return pad;
}

}  // namespace

// On failure the keys gathered so far are dropped with the local script. error is written only
// then, so callers should test the result, not the string.
std::optional<KeyScript> parseKeyScript(std::string_view scriptText, std::string& error) {
    KeyScript script;
    bool numLock = true;
    std::size_t lineNumber = 0;
    while (!scriptText.empty()) {
        const std::size_t end = scriptText.find('\n');
        std::string_view line = scriptText.substr(0, end);
        // The npos case needs its own branch: npos + 1 wraps to 0, so substr would return the
        // whole text again and the loop would not end.
        scriptText =
            end == std::string_view::npos ? std::string_view{} : scriptText.substr(end + 1);
        // Counted before blank lines are skipped, so the number in an error matches the line in
        // the file.
        ++lineNumber;
        // Done before the tests below, since a trailing carriage return would hide the closing '>'
        // and make a blank line look filled.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        // The size test leaves "<>" to be typed as two characters. Longer bracketed lines must be
        // known names: "<a>" is an error, not three keys.
        if (line.size() > 2 && line.front() == '<' && line.back() == '>') {
            const std::string_view name = line.substr(1, line.size() - 2);
            if (name == "NumLockOn" || name == "NumLockOff") {
                numLock = name == "NumLockOn";
                continue;
            }
            if (const auto it = namedKeys().find(name); it != namedKeys().end()) {
                script.keyTexts.push_back(it->second);
                continue;
            }
            if (const auto it = keypadKeys().find(name); it != keypadKeys().end()) {
                const std::string& text = numLock ? it->second.first : it->second.second;
                if (!text.empty()) {
                    script.keyTexts.push_back(text);
                }
                continue;
            }
            error = "line " + std::to_string(lineNumber) + ": unknown key " + std::string(line);
            return std::nullopt;
        }
        for (const char32_t c : decodeUtf8(line)) {
            script.keyTexts.push_back(encodeUtf8(c));
        }
    }
    return script;
}

}  // namespace lumepath
