// Tests of the rule that takes the answer from a finished line.
#include "line_input/line_answer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumepath {
namespace {

// A table pairs each finished line with the result expected of answerFromLine: nullopt means the
// line is refused, while an empty string is a valid, empty answer.
TEST(AnswerFromLine, TakesQuotedOrTrimmedTextAndRefusesCommasAndTextAfterAQuote) {
    // A quote opens quoted text only as the first character after leading blanks, so a"b" keeps
    // its quotes as plain text. Blanks may follow the closing quote.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"", ""},
        {"    ", ""},
        {"DESIGN1", "DESIGN1"},
        {"  a b  ", "a b"},
        {"PLAN,DAT", std::nullopt},
        {"  ,  ", std::nullopt},
        {"\"PLAN,DAT\"", "PLAN,DAT"},
        {"  \"  spaced  \"   ", "  spaced  "},
        {"\"\"", ""},
        {"\"unclosed, to the end ", "unclosed, to the end "},
        {"\"a\"b", std::nullopt},
        {"\"a\" ,", std::nullopt},
        {"\"a\"\"b\"", std::nullopt},
        {"a\"b\"", "a\"b\""},
        {"x \"y\"", "x \"y\""},
        {"Gr\u00f6\u00dfe", "Gr\u00f6\u00dfe"},
    };
    for (const auto& [line, expected] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(answerFromLine(line), expected);
    }
}

}  // namespace
}  // namespace lumepath
