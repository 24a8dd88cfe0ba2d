// Every stored quantity is a single-precision float, every formula runs in
// double and is rounded once when stored. These two helpers are the only
// place where that rule and its failures live.
#pragma once

#include <cmath>

namespace lumepath {

// Whether a double result rounds to a float inside the float range. A result
// too small for a float becomes subnormal or zero and still does.
inline bool storesAsSingle(double value) {
    return std::isfinite(static_cast<float>(value));
}

// The failures of the two helpers below, raised out of line so that the
// helpers' ordinary path, inlined into every formula, holds no throw: in the
// browser's build a call that may throw goes through JavaScript.
[[noreturn]] void failPastFloatRange();
[[noreturn]] void failDivisionByZero();

// Rounds a double result to the nearest float. A result that rounds past the
// float range (or is not a number at all) raises ProgramFailure.
inline float storeSingle(double value) {
    if (!storesAsSingle(value)) [[unlikely]] {
        failPastFloatRange();
    }
    return static_cast<float>(value);
}

// Division that refuses a zero divisor, which covers both x/0 and 0/0.
inline double checkedQuotient(double dividend, double divisor) {
    if (divisor == 0.0) [[unlikely]] {
        failDivisionByZero();
    }
    return dividend / divisor;
}

}  // namespace lumepath
