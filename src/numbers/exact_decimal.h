// The complete decimal expansion of a float or a double, which the screen's
// number fields, the design files and the report's figures round from, so
// that none of them depends on how a C library prints or rounds.
#pragma once

#include <cstddef>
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

// Whether digits cut after the first `kept` round up as printf rounds an
// exact value: the rest more than half a unit of the last kept digit, or
// exactly half and that digit odd. Digits missing at the end count as zeros.
bool roundsUpToEven(const std::string& digits, std::size_t kept);

// One unit of the last digit more; a carry out of the first digit makes one
// more integer digit.
void addLastDigitUnit(ExactDecimal& number);

}  // namespace lumepath
