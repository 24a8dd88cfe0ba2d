// The shortest decimal of a stored float, the digits the report's JSON
// writes.
#pragma once

#include <string>

namespace lumepath {

// value = digits x 10^exponent, digits without leading or trailing zeros.
struct ShortestDecimal {
    std::string digits;
    int exponent = 0;
};

// The fewest significant digits that read back as the float, and of those
// the nearest to its exact value, an exact half going to an even last digit:
// the digits std::to_chars writes. magnitude positive and finite.
ShortestDecimal shortestDecimal(float magnitude);

}  // namespace lumepath
