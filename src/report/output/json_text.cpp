// The report's JSON, written out by hand: the report needs only a few kinds
// of value, and a general JSON library would be most of the page's report
// code. The layout follows the usual pretty form (two blanks a level, ": "
// after a key, empty containers as "{}" and "[]"), and a number is written
// like printf's %g of its shortest digits: "350.0" for a whole number up to
// fifteen digits, "0.00012" down to 1e-4, "2e-05" and "1e+20" beyond.
#include "report/output/json_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace lumepath::report {

namespace {

// The shortest significant digits that read back as value (positive and
// finite), and the power of ten of the first of them. The text they come
// from also reads back as the same double each time, so no other double
// prints shorter: fifteen digits or fewer name one double alone.
struct ShortestDigits {
    std::array<char, 48> digits{};
    int count = 0;
    int exponent = 0;
};

// Digits of a decimal text, "0.00012", "123456792" or "1.5e+20".
ShortestDigits fromText(const char* text, const char* end) {
    ShortestDigits shortest;
    bool pointSeen = false;
    int point = 0;  // where the decimal point stands among the digits
    const char* cursor = text;
    for (; cursor != end && *cursor != 'e'; ++cursor) {
        if (*cursor == '.') {
            pointSeen = true;
            point = shortest.count;
        } else if (shortest.count > 0 || *cursor != '0') {
            shortest.digits[static_cast<std::size_t>(shortest.count++)] = *cursor;
        } else if (pointSeen) {
            --point;  // a leading zero after the point moves the first digit down
        }
    }
    if (!pointSeen) {
        point = shortest.count;
    }
    shortest.exponent = point - 1 + (cursor != end ? std::atoi(cursor + 1) : 0);
    while (shortest.count > 1 &&
           shortest.digits[static_cast<std::size_t>(shortest.count - 1)] == '0') {
        --shortest.count;
    }
    return shortest;
}

ShortestDigits shortestDigits(float value) {
    std::array<char, 48> text{};
#if defined(__cpp_lib_to_chars)
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return fromText(text.data(), result.ptr);
#else
    // The browser's C++ library has no to_chars for floats: the fewest
    // significant digits, each count correctly rounded, that read back.
    int length = 0;
    for (int precision = 1; precision <= 9; ++precision) {
        length = std::snprintf(text.data(), text.size(), "%.*e", precision - 1,
                               static_cast<double>(value));
        if (std::strtof(text.data(), nullptr) == value) {
            break;
        }
    }
    return fromText(text.data(), text.data() + length);
#endif
}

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

std::string jsonNumberText(float value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    std::string text = std::signbit(value) ? "-" : "";
    if (value == 0.0f) {
        return text + "0.0";
    }
    const ShortestDigits shortest = shortestDigits(std::fabs(value));
    const std::string_view digits(shortest.digits.data(), static_cast<std::size_t>(shortest.count));
    // The decimal point comes after this many digits.
    const int point = shortest.exponent + 1;
    constexpr int mostPlainDigits = 15;
    if (shortest.count <= point && point <= mostPlainDigits) {
        text += digits;
        text.append(static_cast<std::size_t>(point - shortest.count), '0');
        return text + ".0";
    }
    if (0 < point && point <= mostPlainDigits) {
        text += digits.substr(0, static_cast<std::size_t>(point));
        text += '.';
        text += digits.substr(static_cast<std::size_t>(point));
        return text;
    }
    if (-4 < point && point <= 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-point), '0');
        text += digits;
        return text;
    }
    text += digits.front();
    if (digits.size() > 1) {
        text += '.';
        text += digits.substr(1);
    }
    // At least two digits of exponent, as printf writes it.
    std::array<char, 8> exponent{};
    std::snprintf(exponent.data(), exponent.size(), "e%+03d", shortest.exponent);
    return text + exponent.data();
}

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
