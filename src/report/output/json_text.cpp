// The report's JSON, written out by hand: the report needs only a few kinds
// of value, and a general JSON library would be most of the page's report
// code. The layout is the usual pretty form: two blanks a level, ": " after
// a key, empty containers as "{}" and "[]".
#include "report/output/json_text.h"

#include <array>
#include <charconv>

#include "numbers/json_number.h"

namespace lumepath::report {

namespace {

// Where the next member or element starts: after a comma unless it is the
// first, on a line of its own.
void newLine(JsonText& json) {
    if (!json.empty) {
        json.text += ',';
    }
    json.empty = false;
    json.text += '\n';
    json.text.append(static_cast<std::size_t>(2 * json.depth), ' ');
}

}  // namespace

void jsonKey(JsonText& json, std::string_view key) {
    newLine(json);
    jsonString(json, key);
    json.text += ": ";
}

void jsonElement(JsonText& json) {
    newLine(json);
}

void jsonOpen(JsonText& json, char bracket) {
    json.text += bracket;
    ++json.depth;
    json.empty = true;
}

void jsonClose(JsonText& json, char bracket) {
    --json.depth;
    if (!json.empty) {
        json.text += '\n';
        json.text.append(static_cast<std::size_t>(2 * json.depth), ' ');
    }
    json.text += bracket;
    json.empty = false;
}

void jsonFloat(JsonText& json, float value) {
    json.text += jsonNumberText(value);
}

void jsonFloat(JsonText& json, const std::optional<float>& value) {
    if (value) {
        jsonFloat(json, *value);
    } else {
        jsonNull(json);
    }
}

void jsonInteger(JsonText& json, long long value) {
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    json.text.append(digits.data(), result.ptr);
}

void jsonBool(JsonText& json, bool value) {
    json.text += value ? "true" : "false";
}

void jsonNull(JsonText& json) {
    json.text += "null";
}

// The text is UTF-8 already (the names that come from files are made
// printable first): only the quote, the backslash and the C0 controls are
// escaped.
void jsonString(JsonText& json, std::string_view value) {
    static constexpr char hexDigits[] = "0123456789abcdef";
    json.text += '"';
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                json.text += "\\\"";
                break;
            case '\\':
                json.text += "\\\\";
                break;
            case '\b':
                json.text += "\\b";
                break;
            case '\t':
                json.text += "\\t";
                break;
            case '\n':
                json.text += "\\n";
                break;
            case '\f':
                json.text += "\\f";
                break;
            case '\r':
                json.text += "\\r";
                break;
            default:
                if (byte < 0x20) {
                    json.text += "\\u00";
                    json.text += hexDigits[byte >> 4];
                    json.text += hexDigits[byte & 0xF];
                } else {
                    json.text += c;
                }
        }
    }
    json.text += '"';
}

}  // namespace lumepath::report
