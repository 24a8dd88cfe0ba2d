// The complete decimal expansion of a float or a double, which the screen's
// number fields, the design files and the report's figures round from, so
// that none of them depends on how a C library prints or rounds.
#pragma once

#include <string>

namespace lumepath {

// A non-negative number as its complete decimal expansion: digits most
// significant first, the first integerDigitCount of them before the point.
// The integer part has no leading zeros, so a value below 1 has none at all.
struct ExactDecimal {
    std::string digits;
    int integerDigitCount = 0;
};

// The expansion of a finite, non-negative float or double.
ExactDecimal exactDecimal(float magnitude);
ExactDecimal exactDecimal(double magnitude);

}  // namespace lumepath
