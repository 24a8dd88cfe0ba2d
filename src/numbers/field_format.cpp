// The screen's fixed-point number fields. Rounding is decided on the exact
// binary value of the float, never on a shortened decimal text of it, so
// 2.675f (really 2.67499995...) shows as 2.67 while an exact 0.25 shows as 0.3.
#include "numbers/field_format.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "numbers/exact_decimal.h"

namespace lumepath {

namespace {

// The value rounded to the template's significant digits and written with
// digitsBefore - 1 integer digits and a two-digit power of ten, e.g. "123.5E+06".
std::string exponentialForm(float magnitude, NumericTemplate fieldTemplate) {
    const int mantissaIntegerDigits = fieldTemplate.digitsBefore - 1;
    const SignificantDigits mantissa =
        significantDigits(magnitude, mantissaIntegerDigits + fieldTemplate.digitsAfter);
    const int powerOfTen = mantissa.leadingPower - (mantissaIntegerDigits - 1);
    std::array<char, 16> power{};
    std::snprintf(power.data(), power.size(), "E%+03d", powerOfTen);
    const auto integerDigits = static_cast<std::size_t>(mantissaIntegerDigits);
    return mantissa.digits.substr(0, integerDigits) + "." + mantissa.digits.substr(integerDigits) +
           power.data();
}

// The value rounded half up to digitsAfter decimals: the digits before the
// point (none when it rounds to below 1, so that the caller decides on a
// leading zero) and the decimals.
struct FixedPoint {
    std::string integerDigits;
    std::string decimals;
};

FixedPoint fixedPoint(float magnitude, int digitsAfter) {
    const ExactDecimal exact = exactDecimal(magnitude);
    const std::string rounded = roundedHalfUp(
        exact.digits, static_cast<std::size_t>(exact.integerDigitCount + digitsAfter));
    const std::size_t integerDigits = rounded.size() - static_cast<std::size_t>(digitsAfter);
    return {rounded.substr(0, integerDigits), rounded.substr(integerDigits)};
}

}  // namespace

std::string formatField(float value, NumericTemplate fieldTemplate) {
    const int digitsBefore = fieldTemplate.digitsBefore;
    const int digitsAfter = fieldTemplate.digitsAfter;

    // A zero of either sign is positive; anything negative keeps its minus
    // even when it rounds to zero, so -0.01 shows as "-0.0".
    const bool negative = value < 0.0f;
    const float magnitude = std::fabs(value);
    const FixedPoint fixed = fixedPoint(magnitude, digitsAfter);
    const std::string& decimals = fixed.decimals;
    const std::string& integerDigits = fixed.integerDigits;
    const int neededBefore = static_cast<int>(integerDigits.size()) + (negative ? 1 : 0);
    const std::string_view sign = negative ? "-" : "";

    if (neededBefore <= digitsBefore) {
        int pad = digitsBefore - neededBefore;
        std::string_view shownInteger = integerDigits;
        if (shownInteger.empty() && pad >= 1) {
            shownInteger = "0";
            --pad;
        }
        std::string field(static_cast<std::size_t>(pad), ' ');
        field += sign;
        field += shownInteger;
        field += '.';
        field += decimals;
        return field;
    }

    // A field overrun by a few digits runs on to the right; beyond that the
    // value turns exponential so the text stays close to the field's width.
    constexpr int longestOverrun = 4;
    if (neededBefore - digitsBefore <= longestOverrun) {
        std::string field = "%";
        field += sign;
        field += integerDigits;
        field += '.';
        field += decimals;
        return field;
    }
    return std::string("%") + (negative ? '-' : ' ') + exponentialForm(magnitude, fieldTemplate);
}

}  // namespace lumepath
