// The screen's fixed-point number fields. Rounding is decided on the exact
// binary value of the float, never on a shortened decimal text of it, so
// 2.675f (really 2.67499995...) shows as 2.67 while an exact 0.25 shows as 0.3.
#include "numbers/field_format.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/decimal_digits.h"
#include "numbers/exact_decimal.h"

namespace lumepath {

namespace {

// The first `count` digits, rounded half up on the digit that follows them.
// A carry out of the first digit gives count + 1 digits ("999" becomes
// "1000"); digits missing at the end count as zeros.
std::string roundToDigitCount(const std::string& digits, int count) {
    std::string kept = digits.substr(0, std::min<std::size_t>(digits.size(), count));
    kept.resize(count, '0');
    const bool roundUp = static_cast<std::size_t>(count) < digits.size() && digits[count] >= '5';
    if (roundUp) {
        int position = count - 1;
        while (position >= 0 && kept[position] == '9') {
            kept[position] = '0';
            --position;
        }
        if (position >= 0) {
            ++kept[position];
        } else {
            kept.insert(kept.begin(), '1');
        }
    }
    return kept;
}

// The value rounded to the template's significant digits and written with
// digitsBefore - 1 integer digits and a two-digit power of ten, e.g. "123.5E+06".
std::string exponentialForm(const ExactDecimal& exact, NumericTemplate fieldTemplate) {
    const int mantissaIntegerDigits = fieldTemplate.digitsBefore - 1;
    const int significantDigits = mantissaIntegerDigits + fieldTemplate.digitsAfter;

    const std::size_t firstSignificant = exact.digits.find_first_not_of('0');
    int leadingDigitPower = exact.integerDigitCount - 1 - static_cast<int>(firstSignificant);
    std::string mantissa =
        roundToDigitCount(exact.digits.substr(firstSignificant), significantDigits);
    if (static_cast<int>(mantissa.size()) > significantDigits) {
        mantissa.pop_back();  // a carry: 9.999E+06 becomes 1.000E+07, the dropped digit is a 0
        ++leadingDigitPower;
    }
    const int powerOfTen = leadingDigitPower - (mantissaIntegerDigits - 1);

    std::string text = mantissa.substr(0, mantissaIntegerDigits);
    text += '.';
    text += mantissa.substr(mantissaIntegerDigits);
    text += 'E';
    text += powerOfTen < 0 ? '-' : '+';
    const std::string powerDigits = decimalDigits(static_cast<std::uint64_t>(std::abs(powerOfTen)));
    if (powerDigits.size() < 2) {
        text += '0';
    }
    text += powerDigits;
    return text;
}

// The value rounded half up to digitsAfter decimals: the digits before the
// point (none when it rounds to below 1, so that the caller decides on a
// leading zero) and the decimals.
struct FixedPoint {
    std::string integerDigits;
    std::string decimals;
};

FixedPoint fixedPointFromExact(const ExactDecimal& exact, int digitsAfter) {
    const std::string rounded =
        roundToDigitCount(exact.digits, exact.integerDigitCount + digitsAfter);
    return {rounded.substr(0, rounded.size() - digitsAfter),
            rounded.substr(rounded.size() - digitsAfter)};
}

// The same rounding in one 64-bit integer, for the magnitudes every field of
// the screen actually shows. A float is m * 2^e with m below 2^24, so with up
// to 9 decimals m * 10^digitsAfter stays below 2^54, and below 2^32 the value
// rounded half up in units of the last decimal is exact in 64 bits, which
// spares the digit-by-digit expansion. Elsewhere there is no result and the
// exact expansion decides.
constexpr int mostFastDecimals = 9;
constexpr float fastMagnitudeLimit = 0x1p32f;

std::optional<FixedPoint> fixedPointFast(float magnitude, int digitsAfter) {
    if (digitsAfter > mostFastDecimals || !(magnitude < fastMagnitudeLimit)) {
        return std::nullopt;
    }
    int binaryExponent = 0;
    const float fraction = std::frexp(magnitude, &binaryExponent);
    constexpr int mantissaBits = 24;
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, mantissaBits));
    binaryExponent -= mantissaBits;

    std::uint64_t decimalScale = 1;
    for (int i = 0; i < digitsAfter; ++i) {
        decimalScale *= 10;
    }
    const std::uint64_t scaled = mantissa * decimalScale;
    // The value in units of the last decimal, rounded half up. Below 2^32 a
    // non-negative exponent is at most 8, so the shift stays under 2^62; a
    // right shift of up to 62 adds a half below 2^61. Beyond 62 the value is
    // under 2^54 / 2^63 units, far from a half, and rounds to 0.
    std::uint64_t units = 0;
    if (binaryExponent >= 0) {
        units = scaled << binaryExponent;
    } else if (const int shift = -binaryExponent; shift <= 62) {
        units = (scaled + (std::uint64_t{1} << (shift - 1))) >> shift;
    }

    FixedPoint fixed;
    const std::uint64_t integerPart = units / decimalScale;
    if (integerPart > 0) {
        fixed.integerDigits = decimalDigits(integerPart);
    }
    fixed.decimals.assign(static_cast<std::size_t>(digitsAfter), '0');
    std::uint64_t decimalPart = units % decimalScale;
    for (int position = digitsAfter - 1; position >= 0; --position) {
        fixed.decimals[static_cast<std::size_t>(position)] =
            static_cast<char>('0' + decimalPart % 10);
        decimalPart /= 10;
    }
    return fixed;
}

}  // namespace

std::string formatField(float value, NumericTemplate fieldTemplate) {
    const int digitsBefore = fieldTemplate.digitsBefore;
    const int digitsAfter = fieldTemplate.digitsAfter;

    // A zero of either sign is positive; anything negative keeps its minus
    // even when it rounds to zero, so -0.01 shows as "-0.0".
    const bool negative = value < 0.0f;
    const float magnitude = std::fabs(value);
    std::optional<FixedPoint> fast = fixedPointFast(magnitude, digitsAfter);
    const FixedPoint fixed =
        fast ? std::move(*fast) : fixedPointFromExact(exactDecimal(magnitude), digitsAfter);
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
    return std::string("%") + (negative ? '-' : ' ') +
           exponentialForm(exactDecimal(magnitude), fieldTemplate);
}

}  // namespace lumepath
