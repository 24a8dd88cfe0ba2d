// lumepath-key-table: prints the desktop window's key texts for the keys a
// browser names too, as JSON, for the test that holds the page's key mapping
// against them. Each key text is an array of its bytes; null is no key.
//
//   {"positions": {"ArrowUp": {"plain": [0, 72], "withCtrl": [0, 141]}, ...},
//    "ctrlLetters": {"a": null, ..., "c": [3], ...}}
#include <cstdio>
#include <optional>
#include <string>

#include "window/named_key_texts.h"

namespace {

std::string bytesJson(const std::optional<std::string>& keyText) {
    if (!keyText) {
        return "null";
    }
    std::string json = "[";
    for (const char byte : *keyText) {
        json += json.size() > 1 ? ", " : "";
        json += std::to_string(static_cast<unsigned char>(byte));
    }
    return json + "]";
}

}  // namespace

int main() {
    // The names are UI Events codes and single letters: nothing in them
    // needs escaping in a JSON string.
    std::string json = "{\"positions\": {";
    const char* separator = "\n  ";
    for (const lumepath::NamedKeyTexts& key : lumepath::namedKeyTexts()) {
        json += separator;
        json += "\"" + key.position + "\": {\"plain\": " + bytesJson(key.plain) +
                ", \"withCtrl\": " + bytesJson(key.withCtrl) + "}";
        separator = ",\n  ";
    }
    json += "},\n\"ctrlLetters\": {";
    separator = "\n  ";
    for (const lumepath::CtrlLetterText& letter : lumepath::ctrlLetterTexts()) {
        json += separator;
        json += std::string{"\""} + letter.letter + "\": " + bytesJson(letter.keyText);
        separator = ",\n  ";
    }
    json += "}}\n";
    return std::fputs(json.c_str(), stdout) < 0 ? 1 : 0;
}
