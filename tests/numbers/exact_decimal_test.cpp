// The exact decimal expansions of floats, worked out by hand: m x 2^e has
// exactly -e decimals for a negative e, 149 of them at the bottom of the
// range; and the half-up rounding of their digits.
#include "numbers/exact_decimal.h"

#include <gtest/gtest.h>

#include <string>

namespace lumepath {
namespace {

TEST(ExactDecimal, ExpandsFloatsCompletely) {
    // 0.1f is 13421773 x 2^-27.
    const ExactDecimal tenth = exactDecimal(0.1f);
    EXPECT_EQ(tenth.integerDigitCount, 0);
    EXPECT_EQ(tenth.digits, "100000001490116119384765625");
    // 3 x 2^100 = 3802951800684688204490109616128.
    const ExactDecimal large = exactDecimal(0x3p100f);
    EXPECT_EQ(large.integerDigitCount, 31);
    EXPECT_EQ(large.digits, "3802951800684688204490109616128");
    // 2^-149 = 5^149 / 10^149: 149 decimals, 44 zeros before its 105 digits.
    const ExactDecimal smallest = exactDecimal(0x1p-149f);
    EXPECT_EQ(smallest.integerDigitCount, 0);
    ASSERT_EQ(smallest.digits.size(), 149u);
    EXPECT_EQ(smallest.digits.find_first_not_of('0'), 44u);
    EXPECT_EQ(smallest.digits.substr(44, 8), "14012984");
    EXPECT_EQ(smallest.digits.substr(141), "58203125");
    // 12.375 = 99 x 2^-3.
    const ExactDecimal mixed = exactDecimal(12.375f);
    EXPECT_EQ(mixed.integerDigitCount, 2);
    EXPECT_EQ(mixed.digits.substr(0, 5), "12375");
    EXPECT_EQ(mixed.digits.find_first_not_of('0', 5), std::string::npos);
}

TEST(ExactDecimal, RoundsHalfUpWithItsCarry) {
    EXPECT_EQ(roundedHalfUp("12345", 3), "123");
    EXPECT_EQ(roundedHalfUp("12350", 3), "124");  // an exact half goes up, not to even
    EXPECT_EQ(roundedHalfUp("12250", 3), "123");
    EXPECT_EQ(roundedHalfUp("9995", 3), "1000");
    EXPECT_EQ(roundedHalfUp("5", 3), "500");  // missing digits are zeros
    EXPECT_EQ(roundedHalfUp("05", 1), "1");
    // 9.996f is 9.99600029...: to three digits 10.0, one power of ten more.
    const SignificantDigits carried = significantDigits(9.996f, 3);
    EXPECT_EQ(carried.digits, "100");
    EXPECT_EQ(carried.leadingPower, 1);
    // 0.00012345f is 0.000123449994...: the fifth digit is a 4.
    const SignificantDigits small = significantDigits(0.00012345f, 4);
    EXPECT_EQ(small.digits, "1234");
    EXPECT_EQ(small.leadingPower, -4);
}

}  // namespace
}  // namespace lumepath
