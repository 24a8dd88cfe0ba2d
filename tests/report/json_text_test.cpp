// The report's own JSON writer: the layout and the escaping of strings
// against a hand-written text and a parser (the numbers' text has its tests
// in tests/numbers/).
#include "report/output/json_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace lumepath::report {
namespace {

TEST(JsonText, LaysOutNestedObjectsAndArraysByTwo) {
    JsonText json;
    jsonOpen(json, '{');
    jsonKey(json, "n");
    jsonInteger(json, -12);
    jsonKey(json, "list");
    jsonOpen(json, '[');
    jsonElement(json);
    jsonBool(json, true);
    jsonElement(json);
    jsonOpen(json, '{');
    jsonKey(json, "none");
    jsonFloat(json, std::optional<float>());
    jsonClose(json, '}');
    jsonClose(json, ']');
    jsonKey(json, "empty");
    jsonOpen(json, '[');
    jsonClose(json, ']');
    jsonKey(json, "nothing");
    jsonOpen(json, '{');
    jsonClose(json, '}');
    jsonKey(json, "f");
    jsonFloat(json, 0.5f);
    jsonClose(json, '}');
    EXPECT_EQ(json.text,
              "{\n"
              "  \"n\": -12,\n"
              "  \"list\": [\n"
              "    true,\n"
              "    {\n"
              "      \"none\": null\n"
              "    }\n"
              "  ],\n"
              "  \"empty\": [],\n"
              "  \"nothing\": {},\n"
              "  \"f\": 0.5\n"
              "}");
}

TEST(JsonText, EscapesStringsAsTheLibraryDoes) {
    // Every ASCII byte but NUL, and two UTF-8 characters, which pass as they are.
    std::string text;
    for (int byte = 1; byte < 0x80; ++byte) {
        text += static_cast<char>(byte);
    }
    text += "° \xEF\xBF\xBD";
    JsonText json;
    jsonString(json, text);
    EXPECT_EQ(json.text, nlohmann::json(text).dump());
    EXPECT_EQ(nlohmann::json::parse(json.text).get<std::string>(), text);
    // The short escapes where JSON has them, \u00XX in lower case otherwise.
    JsonText controls;
    jsonString(controls, "\b\t\n\f\r\x1f\"\\");
    EXPECT_EQ(controls.text, R"("\b\t\n\f\r\u001f\"\\")");
}

}  // namespace
}  // namespace lumepath::report
