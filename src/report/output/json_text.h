// A small JSON writer for the report: members and elements one per line,
// indented by two, in the order they are written. Numbers are the stored
// floats, in the text of numbers/json_number.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumepath::report {

struct JsonText {
    std::string text;
    int depth = 0;
    // Whether the innermost open object or array has no member yet: it
    // closes on the same line then, as "{}" or "[]".
    bool empty = true;
};

// A member of the open object: its key, ready for the value that follows.
void jsonKey(JsonText& json, std::string_view key);
// An element of the open array, ready for its value.
void jsonElement(JsonText& json);

// '{' or '[' opens, '}' or ']' closes the object or array.
void jsonOpen(JsonText& json, char bracket);
void jsonClose(JsonText& json, char bracket);

// A value where jsonKey or jsonElement left off (or at the top).
void jsonFloat(JsonText& json, float value);  // null when not finite
void jsonFloat(JsonText& json, const std::optional<float>& value);
void jsonInteger(JsonText& json, long long value);
void jsonBool(JsonText& json, bool value);
void jsonNull(JsonText& json);
void jsonString(JsonText& json, std::string_view value);

}  // namespace lumepath::report
