// The report's fixed-point texts: roundings of exact binary values computed by hand
// (ties to the even digit, carries, negative results that round to
// zero), then std::to_chars, a separate implementation that rounds the exact
// value the same way, over the extremes of the double range (the oracle
// table holds the sweep).
#include "numbers/fixed_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <charconv>
#include <limits>
#include <string>
#include <vector>

namespace lumepath {
namespace {

struct FixedCase {
    double value;
    int decimals;
    const char* text;
};

class FixedTextTable : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedTextTable, RoundsTheExactValue) {
    EXPECT_EQ(fixedText(GetParam().value, GetParam().decimals), GetParam().text)
        << GetParam().value << " to " << GetParam().decimals;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FixedTextTable,
    ::testing::Values(
        // Exact halves go to the even digit: 0.125 and 0.375 are doubles
        // exactly, as are 2.5, 3.5, 0.5 and 99.5.
        FixedCase{0.125, 2, "0.12"}, FixedCase{0.375, 2, "0.38"}, FixedCase{2.5, 0, "2"},
        FixedCase{3.5, 0, "4"}, FixedCase{0.5, 0, "0"}, FixedCase{99.5, 0, "100"},
        FixedCase{-0.125, 2, "-0.12"},
        // Halves among 53 significant bits, past what 64-bit units hold:
        // (2^53 - 1) / 2^18 = 34359738367.999996185302734375 and
        // (2^53 - 3) / 2^18 = 34359738367.999988555908203125 to 17 decimals.
        FixedCase{0x1.fffffffffffffp+34, 17, "34359738367.99999618530273438"},
        FixedCase{0x1.ffffffffffffdp+34, 17, "34359738367.99998855590820312"},
        // 2.675 is 2.67499999999999982236431605997495353221893310546875 and
        // 9.995 is 9.9949999999999992184029906638897955417633056640625: both
        // just below the half.
        FixedCase{2.675, 2, "2.67"}, FixedCase{9.995, 2, "9.99"},
        // -0.005 is -0.005000000000000000104083408558608425664715468883514404296875,
        // just past the half: -0.01. -0.001 rounds to zero and loses its minus.
        FixedCase{-0.005, 2, "-0.01"}, FixedCase{-0.001, 2, "0.00"}, FixedCase{-0.0, 1, "0.0"},
        FixedCase{-0.4, 0, "0"},
        // A carry through every digit adds one before the point.
        FixedCase{9.9996, 3, "10.000"}, FixedCase{0.96, 1, "1.0"},
        // 1/3 is 0.333333333333333314829616256247390992939472198486328125.
        FixedCase{1.0 / 3.0, 17, "0.33333333333333331"},
        // 10^20 = 5^20 x 2^20 with 5^20 below 2^53: a double exactly.
        FixedCase{1e20, 2, "100000000000000000000.00"},
        // The smallest subnormal, 4.9e-324, is zero to 17 decimals, of either sign.
        FixedCase{0x1p-1074, 17, "0.00000000000000000"},
        FixedCase{-0x1p-1074, 17, "0.00000000000000000"}, FixedCase{12.0, 0, "12"},
        FixedCase{std::numeric_limits<double>::infinity(), 2, "inf"},
        FixedCase{-std::numeric_limits<double>::infinity(), 2, "-inf"},
        FixedCase{std::numeric_limits<double>::quiet_NaN(), 2, "nan"}));

// std::to_chars's text, with the minus of a value that rounds to zero dropped.
std::string libraryText(double value, int decimals) {
    std::vector<char> text(1200);
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value,
                                       std::chars_format::fixed, decimals);
    std::string expected(text.data(), written.ptr);
    if (expected.front() == '-' && expected.find_first_not_of("-0.") == std::string::npos) {
        expected.erase(0, 1);
    }
    return expected;
}

TEST(FixedText, AgreesWithToCharsAtTheEndsOfTheRange) {
    const std::array extremes{1e20, 1e300, DBL_MAX, DBL_MIN, 0x1p-1074, 0x1.8p-1070, 1e-5, 1e-17,
                              0.5e-17, 1.5e-17, 1e22, 1e23, 123.456, 0.0, 0x1p53 + 2,
                              4503599627370497.5,
                              // Whole numbers on either side of what 64 bits hold.
                              384.0, 0x1.fffffffffffffp+63, 0x1p64};
    for (const double extreme : extremes) {
        for (int decimals = 0; decimals <= 17; ++decimals) {
            ASSERT_EQ(fixedText(extreme, decimals), libraryText(extreme, decimals))
                << extreme << " to " << decimals;
            ASSERT_EQ(fixedText(-extreme, decimals), libraryText(-extreme, decimals))
                << -extreme << " to " << decimals;
        }
    }
}

}  // namespace
}  // namespace lumepath
