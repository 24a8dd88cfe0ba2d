// The complete decimal expansion of a float, which both the screen's number
// fields and the design files round from, so that neither depends on how a C
// library prints or rounds.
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

// The expansion of a finite, non-negative float.
ExactDecimal exactDecimal(float magnitude);

}  // namespace lumepath
