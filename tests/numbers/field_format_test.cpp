// The screen's number fields, one row per value: blanks, the leading zero,
// signs, rounding on the exact float, and both overflow forms (the sweep
// against std::to_chars is in the oracle table).
#include "numbers/field_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace lumepath {
namespace {

// Checks formatField against fields written out by hand, character for character. Three tables
// feed a single parameterised test, which formats the row's value with the row's own template and
// compares whole strings, blanks included. caseName turns the value into the test's name, and
// PrintTo gives the text that describes a failing row. The expected strings are spelled for the
// widths asserted here, so a changed template stops the build before it can fail rows one by one.
static_assert(lengthField.digitsBefore == 4 && lengthField.digitsAfter == 1);
static_assert(effectiveApertureField.digitsBefore == 3 && effectiveApertureField.digitsAfter == 1);
static_assert(twoDecimalField.digitsBefore == 2 && twoDecimalField.digitsAfter == 2);

struct FieldCase {
    // The places before the point hold the sign as well as the digits, and the point adds a
    // character: 4 and 1 make a field of six, so -999.9 just fills lengthField and -1000.0
    // overflows it.
    NumericTemplate fieldTemplate;
    // A decimal literal is rounded to a float first, and the expected text follows that float:
    // 2.675f is about 2.67499995 and gives 2.67.
    float value;
    std::string field;
};

// Shows the field between brackets so that blanks are visible in a failure.
void PrintTo(const FieldCase& fieldCase, std::ostream* out) {
    *out << std::string(fieldCase.fieldTemplate.digitsBefore, '#') << "."
         << std::string(fieldCase.fieldTemplate.digitsAfter, '#') << " of " << fieldCase.value
         << " -> [" << fieldCase.field << "]";
}

// The value as the test's name: "Minus0p25" for -0.25, "3p40282e38" for FLT_MAX.
std::string caseName(const testing::TestParamInfo<FieldCase>& info) {
    char text[32];
    // %g keeps six significant digits, so values in one table that agree that far would share a
    // name, which GoogleTest rejects. 0.0f and -0.0f stay apart as "0" and "-0".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(info.param.value));
    std::string name;
    for (const char* character = text; *character != '\0'; ++character) {
        // GoogleTest takes no signs or points in a name. A plus is dropped: 123456789.0f prints as
        // 1.23457e+08 and becomes 1p23457e08.
        if (*character == '-') {
            name += "Minus";
        } else if (*character == '.') {
            name += 'p';
        } else if (*character != '+') {
            name += *character;
        }
    }
    return name;
}

class FormatField : public testing::TestWithParam<FieldCase> {};

TEST_P(FormatField, WritesTheExpectedCharacters) {
    const FieldCase& fieldCase = GetParam();
    EXPECT_EQ("[" + formatField(fieldCase.value, fieldCase.fieldTemplate) + "]",
              "[" + fieldCase.field + "]");
}

// Overflow is judged on the rounded text: 9999.95f is about 9999.9502 and becomes 10000.0, five
// digits for four places. The exponential rows keep three mantissa digits and leave a place for
// the sign: -12345678 is -123.45678 x 10^5.
INSTANTIATE_TEST_SUITE_P(LengthField, FormatField,
                         testing::Values(FieldCase{lengthField, 0.0f, "   0.0"},
                                         FieldCase{lengthField, -0.0f, "   0.0"},
                                         FieldCase{lengthField, 0.25f, "   0.3"},
                                         FieldCase{lengthField, -0.25f, "  -0.3"},
                                         FieldCase{lengthField, -0.01f, "  -0.0"},
                                         FieldCase{lengthField, 34.6f, "  34.6"},
                                         FieldCase{lengthField, 1234.55f, "1234.6"},
                                         FieldCase{lengthField, -999.9f, "-999.9"},
                                         FieldCase{lengthField, 9999.95f, "%10000.0"},
                                         FieldCase{lengthField, -1000.0f, "%-1000.0"},
                                         FieldCase{lengthField, 123456.0f, "%123456.0"},
                                         FieldCase{lengthField, 123456789.0f, "% 123.5E+06"},
                                         FieldCase{lengthField, -12345678.0f, "%-123.5E+05"},
                                         // The longest expansions a float has, at both ends.
                                         FieldCase{lengthField, FLT_MAX, "% 340.3E+36"},
                                         FieldCase{lengthField, -FLT_TRUE_MIN, "  -0.0"}),
                         caseName);

// With three places before the point, -999.9 overflows here though it fits lengthField, and the
// exponential mantissa has two digits.
INSTANTIATE_TEST_SUITE_P(EffectiveApertureField, FormatField,
                         testing::Values(FieldCase{effectiveApertureField, 0.0f, "  0.0"},
                                         FieldCase{effectiveApertureField, 67.6468f, " 67.6"},
                                         FieldCase{effectiveApertureField, 180.0f, "180.0"},
                                         FieldCase{effectiveApertureField, 999.96f, "%1000.0"},
                                         FieldCase{effectiveApertureField, -999.9f, "%-999.9"},
                                         FieldCase{effectiveApertureField, 12345678.0f,
                                                   "% 12.3E+06"}),
                         caseName);

// A carry may still fit: 9.996f fills the field as 10.00, while 99.995f, about 99.995003, needs a
// third digit and overflows.
INSTANTIATE_TEST_SUITE_P(TwoDecimalField, FormatField,
                         testing::Values(FieldCase{twoDecimalField, 8.0f, " 8.00"},
                                         FieldCase{twoDecimalField, 0.006f, " 0.01"},
                                         FieldCase{twoDecimalField, 2.675f, " 2.67"},
                                         FieldCase{twoDecimalField, 1.005f, " 1.00"},
                                         FieldCase{twoDecimalField, 9.996f, "10.00"},
                                         FieldCase{twoDecimalField, 42.25f, "42.25"},
                                         FieldCase{twoDecimalField, 99.995f, "%100.00"},
                                         FieldCase{twoDecimalField, 180.0f, "%180.00"},
                                         FieldCase{twoDecimalField, -0.25f, "-0.25"},
                                         FieldCase{twoDecimalField, -12.5f, "%-12.50"},
                                         FieldCase{twoDecimalField, 1234567.875f, "% 1.23E+06"},
                                         // An exact half in the mantissa goes up, not to even.
                                         FieldCase{twoDecimalField, 1245000.0f, "% 1.25E+06"},
                                         // The mantissa's carry moves the power of ten on.
                                         FieldCase{twoDecimalField, 9995000.0f, "% 1.00E+07"}),
                         caseName);

}  // namespace
}  // namespace lumepath
