// The double nearest to a decimal: cases computed by hand at the edges of the
// double range and on both sides of the fast path's limits, and random
// decimals against the C library's strtod, a separate correctly rounded
// implementation.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "numbers/nearest_binary.h"

namespace lumepath {
namespace {

struct DecimalCase {
    const char* digits;
    std::int64_t exponent;
    double nearest;
};

class NearestDoubleTable : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(NearestDoubleTable, IsTheNearestDouble) {
    const DecimalCase& decimal = GetParam();
    EXPECT_EQ(std::bit_cast<std::uint64_t>(nearestDouble(decimal.digits, decimal.exponent)),
              std::bit_cast<std::uint64_t>(decimal.nearest))
        << decimal.digits << "e" << decimal.exponent;
}

constexpr double infinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, NearestDoubleTable,
    ::testing::Values(DecimalCase{"", 0, 0.0}, DecimalCase{"000", 5, 0.0}, DecimalCase{"1", 0, 1.0},
                      // 0.1 lies between 3602879701896396 and ...397 x 2^-55, nearer the latter.
                      DecimalCase{"1", -1, 0x1.999999999999ap-4},
                      // Leading and trailing zeros change nothing: 0250 x 10^-2 is 2.5.
                      DecimalCase{"0250", -2, 2.5},
                      // 10^22 is the largest power of ten a double holds exactly; 10^23 is
                      // not, and the long division takes over. 10^23 = 5^23 x 2^23 with
                      // 5^23 = 11920928955078125 odd and of 54 bits, so it is an exact tie
                      // between (5^23 - 1) x 2^23 and (5^23 + 1) x 2^23, whose mantissas
                      // are 5960464477539062 and ...063: the even, lower one,
                      // 10^23 - 8388608.
                      DecimalCase{"1", 22, 1e22}, DecimalCase{"1", 23, 99999999999999991611392.0},
                      // 2^53 + 1 has no double: a tie between 2^53 and 2^53 + 2, to the
                      // even mantissa; 2^53 + 3 goes up to 2^53 + 4.
                      DecimalCase{"9007199254740993", 0, 9007199254740992.0},
                      DecimalCase{"9007199254740995", 0, 9007199254740996.0},
                      // The largest double, 1.7976931348623157e308, and just past the
                      // midpoint to 2^1024 (1.79769313486231580793e308): infinity.
                      DecimalCase{"17976931348623157", 292, DBL_MAX},
                      DecimalCase{"17976931348623159", 292, infinity},
                      DecimalCase{"1", 309, infinity},
                      // The smallest subnormal 2^-1074 is 4.9406564584124654e-324; half of
                      // it, 2^-1075 = 2.4703282292062327208828e-324, is the edge to zero.
                      DecimalCase{"49406564584124654", -340, 0x1p-1074},
                      DecimalCase{"24703282292062327", -340, 0.0},
                      DecimalCase{"24703282292062328", -340, 0x1p-1074},
                      DecimalCase{"1", -325, 0.0},
                      // The smallest normal double, 2^-1022.
                      DecimalCase{"22250738585072014", -324, DBL_MIN}));

// Random decimals of up to 25 digits over the whole double range, most of
// them past the fast path's limits, some within them.
TEST(NearestDouble, AgreesWithTheCLibrary) {
    std::mt19937 generator(20261225);
    std::uniform_int_distribution<int> digitCount(1, 25);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exponent(-345, 310);
    std::uniform_int_distribution<int> smallExponent(-22, 22);
    for (int sample = 0; sample < 20000; ++sample) {
        std::string digits;
        for (int place = std::max(1, digitCount(generator) / (sample % 2 + 1)); place > 0;
             --place) {
            digits += static_cast<char>('0' + digit(generator));
        }
        const int power = sample % 4 < 2 ? exponent(generator) : smallExponent(generator);
        const std::string text = digits + "e" + std::to_string(power);
        const double expected = std::strtod(text.c_str(), nullptr);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(nearestDouble(digits, power)),
                  std::bit_cast<std::uint64_t>(expected))
            << text;
    }
}

}  // namespace
}  // namespace lumepath
