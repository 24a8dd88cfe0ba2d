// The JSON's number text, worked out by hand at the edges of its layout and
// for the floats whose shortest decimal is found in an unusual way; the
// sweep against std::to_chars is in the oracle table.
#include "numbers/json_number.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "numbers/shortest_decimal.h"

namespace lumepath {
namespace {

struct NumberCase {
    float value;
    const char* text;
};

class JsonNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(JsonNumberTest, WritesTheShortestDecimalInTheLayoutOfPrintfG) {
    EXPECT_EQ(jsonNumberText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Layouts, JsonNumberTest,
                         ::testing::Values(
                             // A whole number keeps ".0" so that it reads as a float.
                             NumberCase{350.0f, "350.0"}, NumberCase{0.0f, "0.0"},
                             NumberCase{-0.0f, "-0.0"},
                             // 4.42f is 4.420000076...; its shortest decimal is 4.42.
                             NumberCase{4.42f, "4.42"}, NumberCase{-62.25f, "-62.25"},
                             // 0.8808531f is 0.880853116512298583984375; 0.880853 and 0.8808532 are
                             // other floats, so seven digits it is (as a double's shortest digits
                             // it was 0.8808531000000001).
                             NumberCase{0.8808531f, "0.8808531"},
                             // Down to a point four places left of the first digit in plain
                             // digits, below that with an exponent of at least two digits.
                             NumberCase{0.00012f, "0.00012"}, NumberCase{2e-5f, "2e-05"},
                             NumberCase{1.5e-7f, "1.5e-07"},
                             // Plain up to fifteen digits before the point: 1e14f is
                             // 100000000376832, whose shortest decimal is 1e14, fifteen digits;
                             // 1e15f would take sixteen.
                             NumberCase{1e14f, "100000000000000.0"}, NumberCase{1e15f, "1e+15"},
                             NumberCase{3.5e21f, "3.5e+21"}, NumberCase{1e-40f, "1e-40"},
                             // 123456792 is a float exactly, and 12345679 x 10 the shortest decimal
                             // that reads back as it (123456784 and 123456800 are its neighbours).
                             NumberCase{123456792.0f, "123456790.0"},
                             NumberCase{std::numeric_limits<float>::quiet_NaN(), "null"},
                             NumberCase{std::numeric_limits<float>::infinity(), "null"}));

struct ShortestCase {
    float value;
    const char* digits;
    int exponent;
};

class ShortestDecimalTest : public ::testing::TestWithParam<ShortestCase> {};

TEST_P(ShortestDecimalTest, HasTheFewestDigitsThatReadBack) {
    const ShortestDecimal shortest = shortestDecimal(GetParam().value);
    EXPECT_EQ(shortest.digits, GetParam().digits);
    EXPECT_EQ(shortest.exponent, GetParam().exponent);
}

INSTANTIATE_TEST_SUITE_P(ByHand, ShortestDecimalTest,
                         ::testing::Values(
                             // 0.1f is 0.100000001490116119384765625.
                             ShortestCase{0.1f, "1", -1},
                             // 2^24 + 2 needs all eight digits; 2^-149 (1.401298e-45) is the
                             // smallest subnormal.
                             ShortestCase{16777218.0f, "16777218", 0},
                             ShortestCase{0x1p-149f, "1", -45}, ShortestCase{1e20f, "1", 20},
                             // 2^90 = 1237940039285380274899124224: the nearest eight digits,
                             // 12379400, lie below it beyond the midpoint to its lower neighbour,
                             // which is half as far as the upper one; 12379401 lies above it,
                             // inside the half towards the upper neighbour.
                             ShortestCase{0x1p90f, "12379401", 20},
                             // The largest float, 340282346638528859811704183484516925440.
                             ShortestCase{std::numeric_limits<float>::max(), "34028235", 31}));

}  // namespace
}  // namespace lumepath
