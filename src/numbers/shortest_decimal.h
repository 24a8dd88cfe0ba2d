// The shortest decimal of a stored float, the digits the report's JSON
// starts from, found without the C library's printing or reading.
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

// The double nearest to the float's text as std::to_chars writes it: its
// shortest decimal, or a whole number in full.
double shortestAsDouble(float magnitude);

}  // namespace lumepath
