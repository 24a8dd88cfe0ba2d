// The exact decimal expansions of floats and doubles, worked out by hand:
// m x 2^e has exactly -e decimals for a negative e, and for a double they
// run to over a thousand digits at the bottom of the range.
#include "numbers/exact_decimal.h"

#include <gtest/gtest.h>

#include <string>

namespace lumepath {
namespace {

TEST(ExactDecimal, ExpandsDoublesCompletely) {
    // 0.1 is 3602879701896397 x 2^-55, held with a 53-bit mantissa as
    // 7205759403792794 x 2^-56: 56 decimals, the last of them a 0.
    const ExactDecimal tenth = exactDecimal(0.1);
    EXPECT_EQ(tenth.integerDigitCount, 0);
    EXPECT_EQ(tenth.digits, "10000000000000000555111512312578270211815834045410156250");

    // 2^70 = 1180591620717411303424, all before the point.
    const ExactDecimal power = exactDecimal(0x1p70);
    EXPECT_EQ(power.integerDigitCount, 22);
    EXPECT_EQ(power.digits, "1180591620717411303424");

    // 2^-1074 = 5^1074 / 10^1074, held as 2^52 x 2^-1126: 1126 decimals.
    // 5^1074 has 751 digits and ends in 625, so 323 zeros come before it
    // (it is 4.94e-324) and the 52 zeros of 2^52 x 5^52 = 10^52 after it.
    const ExactDecimal smallest = exactDecimal(0x1p-1074);
    EXPECT_EQ(smallest.integerDigitCount, 0);
    ASSERT_EQ(smallest.digits.size(), 1126u);
    EXPECT_EQ(smallest.digits.find_first_not_of('0'), 323u);
    EXPECT_EQ(smallest.digits.substr(323, 17), "49406564584124654");
    EXPECT_EQ(smallest.digits.find_last_not_of('0'), 1073u);
    EXPECT_EQ(smallest.digits.substr(1071, 3), "625");

    // 12.375 = 99 x 2^-3 (the mantissa's trailing zero bits add zeros).
    const ExactDecimal mixed = exactDecimal(12.375);
    EXPECT_EQ(mixed.integerDigitCount, 2);
    EXPECT_EQ(mixed.digits.substr(0, 5), "12375");
    EXPECT_EQ(mixed.digits.find_first_not_of('0', 5), std::string::npos);
}

TEST(ExactDecimal, ExpandsFloatsCompletely) {
    // 0.1f is 13421773 x 2^-27.
    const ExactDecimal tenth = exactDecimal(0.1f);
    EXPECT_EQ(tenth.integerDigitCount, 0);
    EXPECT_EQ(tenth.digits, "100000001490116119384765625");
    // 3 x 2^100 = 3802951800684688204490109616128.
    const ExactDecimal large = exactDecimal(0x3p100f);
    EXPECT_EQ(large.integerDigitCount, 31);
    EXPECT_EQ(large.digits, "3802951800684688204490109616128");
}

}  // namespace
}  // namespace lumepath
