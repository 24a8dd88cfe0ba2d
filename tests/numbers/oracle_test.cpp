// Every number conversion of the program against the C++ library's own,
// std::to_chars and std::from_chars (libstdc++'s Ryu and fast_float, written
// apart from the C library's printf and strtof that the conversions call),
// over one set of samples. Where the program's rule differs from theirs (the
// fields and the design files round an exact half up, away from zero) the
// row says how.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "numbers/field_format.h"
#include "numbers/fixed_text.h"
#include "numbers/json_number.h"
#include "numbers/number_text.h"
#include "numbers/shortest_decimal.h"

namespace lumepath {
namespace {

// Floats of every binary exponent with random significands, every power of
// two with its neighbours (where the float below is half as far as the one
// above), the largest float, and the round figures of designs: tenths,
// hundredths and eighths, with the floats around their exact and their
// nearly exact halves.
const std::vector<float>& samples() {
    static const std::vector<float> values = [] {
        std::vector<float> all;
        std::mt19937 random(20261225);
        for (int i = 0; i < 40000; ++i) {
            const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
            if (std::isfinite(value)) {
                all.push_back(value);
            }
        }
        const auto around = [&all](float centre) {
            float below = centre;
            float above = centre;
            for (int ulp = 0; ulp < 4; ++ulp) {
                all.push_back(below);
                all.push_back(above);
                below = std::nextafter(below, 0.0f);
                above = std::nextafter(above, std::numeric_limits<float>::max());
            }
        };
        for (int exponent = -149; exponent <= 127; ++exponent) {
            around(std::ldexp(1.0f, exponent));
        }
        all.push_back(std::numeric_limits<float>::max());
        // An exact half at the eighth digit, which the design files round up.
        around(1234568.5f);
        for (int hundredths = 1; hundredths <= 200000; hundredths += 7) {
            all.push_back(static_cast<float>(hundredths / 100.0));
        }
        for (int eighths = 1; eighths < 80000; eighths += 2 * 37) {
            around(static_cast<float>(eighths) / 8.0f);
        }
        for (int hundredths = 0; hundredths < 1000000; hundredths += 997) {
            around(static_cast<float>((hundredths + 0.5) / 100.0));
        }
        return all;
    }();
    return values;
}

std::string toChars(double value, std::chars_format format, int precision) {
    char text[400];
    const auto written = std::to_chars(text, text + sizeof text, value, format, precision);
    EXPECT_EQ(written.ec, std::errc());
    return std::string(text, written.ptr);
}

float fromChars(const std::string& text) {
    float value = 0.0f;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(read.ec, std::errc()) << text;
    return value;
}

// The fixed-point digits of a non-negative float, an exact half of the last
// place rounded up: to_chars rounds the exact value as well, but a half to
// even. Scaled by 10^decimals the float is a double exactly (24 bits and at
// most 7 more), so a half shows as a fraction of exactly 0.5.
std::string halfUpFixed(float magnitude, int decimals) {
    const double units = static_cast<double>(magnitude) * std::pow(10.0, decimals);
    if (units - std::floor(units) != 0.5) {
        return toChars(magnitude, std::chars_format::fixed, decimals);
    }
    std::string digits = toChars(std::floor(units) + 1.0, std::chars_format::fixed, 0);
    if (digits.size() <= static_cast<std::size_t>(decimals)) {
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    }
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
    return digits;
}

// The report's figures: printf's %.*f, a negative that rounds to zero shown
// without its minus. Checked on the float and on a double with all 53 bits.
void fixedTextRow(float value) {
    for (const double figure : {static_cast<double>(value), value / 3.0}) {
        for (const int decimals : {0, 1, 2, 3, 7, 17}) {
            std::string expected = toChars(figure, std::chars_format::fixed, decimals);
            if (expected.front() == '-' &&
                expected.find_first_of("123456789") == std::string::npos) {
                expected.erase(0, 1);
            }
            ASSERT_EQ(fixedText(figure, decimals), expected)
                << std::hexfloat << figure << " to " << decimals;
        }
    }
}

// The JSON's digits are to_chars's shortest, and the text reads back.
void jsonNumberRow(float value) {
    const std::string text = jsonNumberText(value);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(fromChars(text)), std::bit_cast<std::uint32_t>(value))
        << text;
    if (value <= 0.0f) {
        return;
    }
    // "1.2345e-05" is 12345 x 10^-9.
    char written[48];
    const std::string scientific(
        written,
        std::to_chars(written, written + sizeof written, value, std::chars_format::scientific).ptr);
    const std::size_t exponentAt = scientific.find('e');
    std::string digits;
    for (const char character : scientific.substr(0, exponentAt)) {
        if (character != '.') {
            digits += character;
        }
    }
    const ShortestDecimal shortest = shortestDecimal(value);
    ASSERT_EQ(shortest.digits, digits) << scientific;
    ASSERT_EQ(shortest.exponent + static_cast<int>(digits.size()) - 1,
              std::stoi(scientific.substr(exponentAt + 1)))
        << scientific;
}

// The design file's text: seven significant digits, where to_chars's differ
// only on an exact half of the seventh, rounded up; the text read back as
// from_chars reads it.
void designNumberRow(float value) {
    const std::string text = formatNumber(value).value();
    const float magnitude = std::fabs(value);
    const double written = std::fabs(std::stod(text));
    const double nearest = std::stod(toChars(magnitude, std::chars_format::scientific, 6));
    if (written != nearest) {
        const std::string eight = toChars(magnitude, std::chars_format::scientific, 7);
        const bool exactHalf =
            eight[8] == '5' && std::stod(eight) == static_cast<double>(magnitude);
        ASSERT_TRUE(exactHalf && written > nearest) << text;
    }
    const std::size_t start = text.front() == ' ' ? 1 : 0;
    const std::optional<float> read = toSingle(leadingNumber(text));
    ASSERT_TRUE(read) << text;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(*read),
              std::bit_cast<std::uint32_t>(fromChars(text.substr(start, text.size() - 1 - start))))
        << text;
}

// Reading a number item: the nearest float to decimals of 4, 9 and 30
// digits, and to the exact midpoint between the float and the next, which
// goes to the even one.
void designReadRow(float value) {
    const double magnitude = std::fabs(static_cast<double>(value));
    const double next = std::nextafter(std::fabs(value), std::numeric_limits<float>::infinity());
    std::vector<std::string> texts;
    for (const int precision : {3, 8, 29}) {
        texts.push_back(toChars(magnitude, std::chars_format::scientific, precision));
    }
    if (std::isfinite(next)) {
        texts.push_back(toChars((magnitude + next) / 2.0, std::chars_format::scientific, 120));
    }
    for (const std::string& text : texts) {
        const std::optional<float> read = toSingle(leadingNumber(text));
        float expected = 0.0f;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), expected);
        if (result.ec == std::errc::result_out_of_range) {
            // Past the float range; from_chars leaves no value below it.
            if (magnitude > 1.0) {
                ASSERT_EQ(read, std::nullopt) << text;
            }
            continue;
        }
        ASSERT_TRUE(read) << text;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(*read), std::bit_cast<std::uint32_t>(expected))
            << text;
    }
}

// The screen's fields: every field that is not exponential holds the value's
// fixed-point digits, an exact half rounded up, after its blanks and any
// overflow mark.
void fieldRow(float value) {
    for (const NumericTemplate fieldTemplate :
         {lengthField, effectiveApertureField, twoDecimalField}) {
        std::string field = formatField(value, fieldTemplate);
        if (field.find('E') != std::string::npos) {
            continue;
        }
        field.erase(0, field.find_first_not_of(" %"));
        std::string expected = halfUpFixed(std::fabs(value), fieldTemplate.digitsAfter);
        if (value < 0.0f) {
            expected.insert(0, "-");
        }
        ASSERT_EQ(field, expected) << std::hexfloat << value;
    }
}

struct OracleRow {
    const char* name;
    void (*check)(float value);
};

void PrintTo(const OracleRow& row, std::ostream* out) {
    *out << row.name;
}

class OracleTable : public ::testing::TestWithParam<OracleRow> {};

TEST_P(OracleTable, AgreesOverEverySample) {
    for (const float value : samples()) {
        ASSERT_NO_FATAL_FAILURE(GetParam().check(value));
        ASSERT_NO_FATAL_FAILURE(GetParam().check(-value));
    }
}

INSTANTIATE_TEST_SUITE_P(Conversions, OracleTable,
                         ::testing::Values(OracleRow{"FixedText", fixedTextRow},
                                           OracleRow{"JsonNumber", jsonNumberRow},
                                           OracleRow{"DesignNumberText", designNumberRow},
                                           OracleRow{"DesignNumberRead", designReadRow},
                                           OracleRow{"ScreenField", fieldRow}),
                         [](const ::testing::TestParamInfo<OracleRow>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace lumepath
