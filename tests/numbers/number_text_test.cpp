// Tests of the number texts of a design file: the seven-digit form the writer
// puts down, the integer form, and the lenient reading of a number item into
// a float or a type number.
#include "numbers/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/program_failure.h"

namespace lumepath {
namespace {

float readSingle(const std::string& item) {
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

TEST(FormatNumber, ValueThatIsNoNumberFails) {
    for (const float value :
         {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
          std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_THROW(formatNumber(value), ProgramFailure) << value;
    }
}

// Checks the text of many floats of every magnitude against the C library's
// own correctly rounded seven digits. The two roundings differ only for a
// value that is exactly halfway at the eighth digit, which the file rounds
// away from zero. Each text must also read back to the nearest float.
TEST(FormatNumber, AgreesWithCorrectRoundingAndReadsBack) {
    std::mt19937 generator(20240611);
    std::uniform_int_distribution<std::uint32_t> bits;
    int ties = 0;
    for (int sample = 0; sample < 50000; ++sample) {
        const float value = std::bit_cast<float>(bits(generator));
        if (!std::isfinite(value)) {
            continue;
        }
        const std::string text = formatNumber(value);
        SCOPED_TRACE(text);
        ASSERT_TRUE(text.front() == (value < 0 ? '-' : ' ') && text.back() == ' ');
        ASSERT_EQ(text.find(' ', 1), text.size() - 1);
        const double written = std::strtod(text.c_str(), nullptr);

        char rounded[40];
        std::snprintf(rounded, sizeof rounded, "%.6e", std::fabs(static_cast<double>(value)));
        const double reference = std::strtod(rounded, nullptr);
        if (std::fabs(written) != reference) {
            char eightDigits[40];
            std::snprintf(eightDigits, sizeof eightDigits, "%.7e",
                          std::fabs(static_cast<double>(value)));
            const bool exactHalf =
                std::strtod(eightDigits, nullptr) == std::fabs(static_cast<double>(value)) &&
                eightDigits[8] == '5';
            ASSERT_TRUE(exactHalf && std::fabs(written) > reference) << rounded;
            ++ties;
        }

        ASSERT_EQ(std::bit_cast<std::uint32_t>(readSingle(text)),
                  std::bit_cast<std::uint32_t>(std::strtof(text.c_str(), nullptr)));
    }
    EXPECT_GT(ties, 0) << "no halfway value met; the check of the away-from-zero rule never ran";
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
            EXPECT_THROW(toTypeNumber(leadingNumber(text)), ProgramFailure);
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
        if (value) {
            const float read = readSingle(text);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(*value))
                << read;
        } else {
            EXPECT_THROW(readSingle(text), ProgramFailure);
        }
    }
}

// The C library's conversion is a separate, correctly rounded implementation:
// random decimals of up to 30 digits across the whole float range, subnormals
// and overflow included, must read as the float it gives.
TEST(ReadSingle, AgreesWithTheCLibrary) {
    std::mt19937 generator(20261225);
    std::uniform_int_distribution<int> digitCount(1, 30);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exponent(-80, 45);
    for (int sample = 0; sample < 20000; ++sample) {
        std::string text;
        for (int place = digitCount(generator); place > 0; --place) {
            text += static_cast<char>('0' + digit(generator));
        }
        text += "e" + std::to_string(exponent(generator));
        SCOPED_TRACE(text);
        const float expected = std::strtof(text.c_str(), nullptr);
        if (std::isinf(expected)) {
            ASSERT_THROW(readSingle(text), ProgramFailure);
        } else {
            ASSERT_EQ(std::bit_cast<std::uint32_t>(readSingle(text)),
                      std::bit_cast<std::uint32_t>(expected));
        }
    }
}

}  // namespace
}  // namespace lumepath
