// The report's own JSON writer: the number text, worked out by hand for the
// cases at the edges of its layout and against nlohmann-json (which wrote
// the report's JSON before) over a sweep of floats, and its own way to a
// float's shortest decimal and that decimal's double against to_chars and
// strtod; the layout and the escaping of strings against a hand-written text
// and a parser.
#include "report/output/json_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>

#include "numbers/json_number.h"
#include "numbers/shortest_decimal.h"

namespace lumepath::report {
namespace {

struct NumberCase {
    float value;
    const char* text;
};

class JsonNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(JsonNumberTest, WritesTheLayoutOfPrintfG) {
    EXPECT_EQ(jsonNumberText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Layouts, JsonNumberTest,
                         ::testing::Values(
                             // A whole number keeps ".0" so that it reads as a float.
                             NumberCase{350.0f, "350.0"}, NumberCase{0.0f, "0.0"},
                             NumberCase{-0.0f, "-0.0"},
                             // 4.42f is 4.420000076...; its shortest decimal is 4.42.
                             NumberCase{4.42f, "4.42"}, NumberCase{-62.25f, "-62.25"},
                             // Down to a point four places left of the first digit in plain
                             // digits, below that with an exponent of at least two digits.
                             NumberCase{0.00012f, "0.00012"}, NumberCase{2e-5f, "2e-05"},
                             NumberCase{1.5e-7f, "1.5e-07"},
                             // Plain up to fifteen digits before the point: 1e14f is
                             // 100000000376832, whose shortest decimal is 1e14, fifteen digits;
                             // 1e15f would take sixteen.
                             NumberCase{1e14f, "100000000000000.0"}, NumberCase{1e15f, "1e+15"},
                             NumberCase{3.5e21f, "3.5e+21"}, NumberCase{1e-40f, "1e-40"},
                             // 123456792 is a float exactly, and written in full it is shorter
                             // than 1.2345679e+08, so its exact digits stay.
                             NumberCase{123456792.0f, "123456792.0"},
                             NumberCase{std::numeric_limits<float>::quiet_NaN(), "null"},
                             NumberCase{std::numeric_limits<float>::infinity(), "null"}));

std::string toCharsText(float value) {
    char digits[48];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// to_chars's shortest digits of a positive float, in the form of
// shortestDecimal: "1.2345e-05" is 12345 x 10^-9.
ShortestDecimal toCharsDigits(float value) {
    char text[48];
    char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    const std::string scientific(text, end);
    const std::size_t exponentAt = scientific.find('e');
    ShortestDecimal digits;
    for (const char character : scientific.substr(0, exponentAt)) {
        if (character != '.') {
            digits.digits += character;
        }
    }
    digits.exponent =
        std::stoi(scientific.substr(exponentAt + 1)) - static_cast<int>(digits.digits.size()) + 1;
    return digits;
}

// Our shortest decimal and its double against to_chars and strtod.
void expectLibraryShortest(float value) {
    const ShortestDecimal ours = shortestDecimal(value);
    const ShortestDecimal library = toCharsDigits(value);
    ASSERT_EQ(ours.digits, library.digits) << std::hexfloat << value;
    ASSERT_EQ(ours.exponent, library.exponent) << std::hexfloat << value;
    const double read = std::strtod(toCharsText(value).c_str(), nullptr);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(shortestAsDouble(value)),
              std::bit_cast<std::uint64_t>(read))
        << std::hexfloat << value;
}

TEST(ShortestDecimal, IsTheOneToCharsWritesAndReadsAsStrtodDoes) {
    // By hand: 0.1f is 0.100000001490116119384765625, its shortest decimal 1
    // x 10^-1; 2^24 + 2 = 16777218 needs all 8 digits; 2^-149 (1.4e-45) is
    // the smallest subnormal.
    EXPECT_EQ(shortestDecimal(0.1f).digits, "1");
    EXPECT_EQ(shortestDecimal(0.1f).exponent, -1);
    EXPECT_EQ(shortestDecimal(16777218.0f).digits, "16777218");
    EXPECT_EQ(shortestDecimal(0x1p-149f).digits, "1");
    EXPECT_EQ(shortestDecimal(0x1p-149f).exponent, -45);
    EXPECT_EQ(shortestDecimal(1e20f).digits, "1");
    EXPECT_EQ(shortestDecimal(1e20f).exponent, 20);
    // Every power of two, where the neighbour below is half as far as the
    // one above, and its neighbours on either side.
    for (int exponent = -149; exponent <= 127; ++exponent) {
        const float power = std::ldexp(1.0f, exponent);
        ASSERT_NO_FATAL_FAILURE(expectLibraryShortest(power));
        ASSERT_NO_FATAL_FAILURE(
            expectLibraryShortest(std::nextafter(power, std::numeric_limits<float>::infinity())));
        if (exponent > -149) {
            ASSERT_NO_FATAL_FAILURE(expectLibraryShortest(std::nextafter(power, 0.0f)));
        }
    }
    ASSERT_NO_FATAL_FAILURE(expectLibraryShortest(std::numeric_limits<float>::max()));
}

// The text nlohmann-json gave a float: its shortest decimal as a double.
std::string libraryText(float value) {
    return nlohmann::json(std::stod(toCharsText(value))).dump();
}

TEST(JsonNumberText, MatchesTheLibraryOverASweepOfFloats) {
    // 0.8808531 is one where the library's digits are not the shortest
    // (0.8808531000000001); its text must stay as it was all the same.
    ASSERT_EQ(libraryText(0.8808531f), "0.8808531000000001");
    EXPECT_EQ(jsonNumberText(0.8808531f), "0.8808531000000001");
    // Every binary exponent a float has, with random significands, and the
    // round figures of designs.
    std::mt19937 random(20261225);
    for (int i = 0; i < 200000; ++i) {
        const std::uint32_t bits = random() & 0x7FFFFFFFu;
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) {
            continue;
        }
        ASSERT_EQ(jsonNumberText(value), libraryText(value)) << bits;
        ASSERT_EQ(jsonNumberText(-value), libraryText(-value)) << bits;
        ASSERT_NO_FATAL_FAILURE(expectLibraryShortest(value));
    }
    for (int hundredths = 1; hundredths <= 100000; ++hundredths) {
        const auto value = static_cast<float>(hundredths / 100.0);
        ASSERT_EQ(jsonNumberText(value), libraryText(value)) << hundredths;
        ASSERT_NO_FATAL_FAILURE(expectLibraryShortest(value));
    }
}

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
