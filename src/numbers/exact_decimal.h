// The complete decimal expansion of a float, which the screen's number
// fields and the design files' numbers round from by their own rule: an
// exact half goes up, away from zero, where printf would take it to the even
// digit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lumepath {

// A non-negative number as its complete decimal expansion: digits most
// significant first, the first integerDigitCount of them before the point.
// The integer part has no leading zeros, so a value below 1 has none at all.
struct ExactDecimal {
    std::string digits;
    int integerDigitCount = 0;
};

// The expansion of a finite, non-negative float.
ExactDecimal exactDecimal(float magnitude);

// The first `count` digits, rounded half up on the digit that follows them;
// digits missing at the end count as zeros. A carry out of the first digit
// gives count + 1 digits ("999" becomes "1000").
std::string roundedHalfUp(std::string_view digits, std::size_t count);

// A positive magnitude to `count` significant digits, rounded half up: the
// digits and the power of ten of the first, 34.56 to three digits being
// "346" and 1.
struct SignificantDigits {
    std::string digits;
    int leadingPower = 0;
};
SignificantDigits significantDigits(float magnitude, int count);

}  // namespace lumepath
