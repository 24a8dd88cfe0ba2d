// Tests of the number texts of a design file: the seven-digit form the writer
// puts down, the integer form, and the lenient reading of a number item into
// a float or a type number, worked out by hand; the sweeps against the C++
// library's conversions are in the oracle table.
#include "numbers/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumepath {
namespace {

std::optional<float> readSingle(const std::string& item) {
    return toSingle(leadingNumber(item));
}

struct NumberCase {
    const char* name;
    float value;
    const char* text;
};

void PrintTo(const NumberCase& number, std::ostream* out) {
    *out << number.name;
}

class FormatNumberTable : public ::testing::TestWithParam<NumberCase> {};

TEST_P(FormatNumberTable, WritesSignDigitsAndOneBlank) {
    EXPECT_EQ(formatNumber(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    NumberText, FormatNumberTable,
    ::testing::Values(
        NumberCase{"Sixty", 60.0f, " 60 "}, NumberCase{"TwoThousand", 2000.0f, " 2000 "},
        NumberCase{"OneDecimal", 34.6f, " 34.6 "}, NumberCase{"FieldStopLimit", 50.8f, " 50.8 "},
        NumberCase{"Half", 0.5f, " .5 "}, NumberCase{"LeadingZeroAfterPoint", 0.05f, " .05 "},
        NumberCase{"SmallestLength", 0.01f, " .01 "}, NumberCase{"Zero", 0.0f, " 0 "},
        NumberCase{"NegativeZero", -0.0f, " 0 "}, NumberCase{"Negative", -3.25f, "-3.25 "},
        NumberCase{"SevenDigitsBeforePoint", 1234567.0f, " 1234567 "},
        NumberCase{"EightDigitsBeforePoint", 12345678.0f, " 1.234568E+07 "},
        NumberCase{"SevenPlacesAfterPoint", 0.1234567f, " .1234567 "},
        NumberCase{"EightPlacesAfterPoint", 0.01234567f, " 1.234567E-02 "},
        NumberCase{"SmallestFixed", 0.0000001f, " .0000001 "},
        NumberCase{"TooSmallForFixed", 0.00000012f, " 1.2E-07 "},
        NumberCase{"RoundsUpInTheSeventhDigit", 1234567.5f, " 1234568 "},
        // An exact half goes up, where printf would keep the even 8.
        NumberCase{"ExactHalfGoesUp", 1234568.5f, " 1234569 "},
        NumberCase{"LargeExponent", 1e38f, " 1E+38 "},
        // A carry through seven nines that moves the value into exponent form.
        NumberCase{"CarryIntoExponentForm", 9999999.5f, " 1E+07 "},
        NumberCase{"SevenNines", 9999999.0f, " 9999999 "},
        NumberCase{"TenMillion", 10000000.0f, " 1E+07 "},
        NumberCase{"TwoToThe24", 16777216.0f, " 1.677722E+07 "},
        // Held as 0.00000014999999: the eighth digit 9 carries all the way.
        NumberCase{"CarryThroughNines", 0.00000015f, " 1.5E-07 "},
        NumberCase{"SevenMixedDigits", 123.4567f, " 123.4567 "},
        NumberCase{"NegativeBelowOne", -0.75f, "-.75 "},
        NumberCase{"NegativeTiny", -1e-20f, "-1E-20 "},
        NumberCase{"LargestFloat", FLT_MAX, " 3.402823E+38 "},
        NumberCase{"NegativeLargestFloat", -FLT_MAX, "-3.402823E+38 "},
        NumberCase{"SmallestNormal", FLT_MIN, " 1.175494E-38 "},
        NumberCase{"SmallestSubnormal", FLT_TRUE_MIN, " 1.401298E-45 "}),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

TEST(FormatNumber, ValueThatIsNoNumberHasNoText) {
    for (const float value :
         {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
          std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_EQ(formatNumber(value), std::nullopt) << value;
    }
}

TEST(FormatInteger, WritesSignDigitsAndOneBlank) {
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {0, " 0 "},
        {3, " 3 "},
        {-1, "-1 "},
        {32767, " 32767 "},
        {-32768, "-32768 "},
        {std::numeric_limits<std::int64_t>::max(), " 9223372036854775807 "},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808 "}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(formatInteger(value), text);
    }
}

TEST(ReadTypeNumber, IsRoundedHalfToEvenAndRangeChecked) {
    const std::vector<std::pair<std::string, std::optional<std::int16_t>>> cases = {
        {"3.5", 4},
        {"2.5", 2},
        {"-2.5", -2},
        {"-3.5", -4},
        {".5", 0},
        {".51", 1},
        {"2.4999999999999999999", 2},
        {"2.5000000000000000001", 3},
        {"32767", 32767},
        {"32767.49", 32767},
        {"32767.5", std::nullopt},
        {"-32768.5", -32768},
        {"-32768.51", std::nullopt},
        {"40000", std::nullopt},
        {"3.27675E4", std::nullopt},
        {"1E4", 10000},
        {"25D-1", 2},
        {"35d-1", 4},
        {"+7", 7},
        {"7.9e", 8},
        {"1e999999999999999999999", std::nullopt},
        {"0e999999999999999999999", 0},
        {"1e-999999999999999999999", 0},
        {"", 0},
        {"-", 0},
        {"abc", 0},
        {"0x1F", 0}};
    for (const auto& [text, type] : cases) {
        SCOPED_TRACE("[" + text + "]");
        if (type) {
            EXPECT_EQ(toTypeNumber(leadingNumber(text)), *type);
        } else {
            EXPECT_EQ(toTypeNumber(leadingNumber(text)), std::nullopt);
        }
    }
}

TEST(ReadSingle, IsTheNearestFloatAndTooLargeFails) {
    const std::vector<std::pair<std::string, std::optional<float>>> cases = {
        {"60", 60.0f},
        {"6D1", 60.0f},
        {"6d1", 60.0f},
        {"6e+1", 60.0f},
        {"600E-1", 60.0f},
        {"60.", 60.0f},
        {"\t60", 60.0f},
        {"60mm", 60.0f},
        {".5", 0.5f},
        {"-.5", -0.5f},
        {"-0", -0.0f},
        {"34.6", 34.6f},
        {"1e38", 1e38f},
        {"3.4028235e38", FLT_MAX},
        // Just below and exactly at the halfway point between FLT_MAX and the
        // next power of two: a conversion that went through double would
        // round the first to that halfway point and then overflow.
        {"340282356779733661637539395458142568447", FLT_MAX},
        {"340282356779733661637539395458142568448", std::nullopt},
        {"1E39", std::nullopt},
        {"-1e39", std::nullopt},
        {"1e400000000000", std::nullopt},
        {"0e400000000000", 0.0f},
        {"1e-46", 0.0f},
        {"1.401298E-45", FLT_TRUE_MIN},
        // 2^24 + 1 and 2^24 + 3 lie halfway between floats two apart: each
        // goes to the neighbour whose last mantissa bit is 0.
        {"16777217", 16777216.0f},
        {"16777219", 16777220.0f},
        {"16777217.000000000000000000001", 16777218.0f},
        // 2^-150 written out in full (5^150 x 10^-150) is halfway between 0
        // and the smallest subnormal, and goes to 0; a trailing 1 tips it up.
        {"70064923216240853546186479164495806564013097093825788587853414194489554134293030074331909"
         "4181060791015625E-150",
         0.0f},
        {"70064923216240853546186479164495806564013097093825788587853414194489554134293030074331909"
         "41810607910156251E-151",
         FLT_TRUE_MIN},
        {"0.000000000000000000000000000000000000000000000000000000000000125e60", 0.125f},
        {"1000000000000000000000000000000000000000000000000000000000000e-60", 1.0f},
        {"", 0.0f},
        {"Objective", 0.0f}};
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE("[" + text + "]");
        const std::optional<float> read = readSingle(text);
        if (value) {
            ASSERT_TRUE(read);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(*read), std::bit_cast<std::uint32_t>(*value))
                << *read;
        } else {
            EXPECT_EQ(read, std::nullopt);
        }
    }
}

}  // namespace
}  // namespace lumepath
