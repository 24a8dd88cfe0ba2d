// Every stored quantity is a single-precision float, every formula runs in
// double and is rounded once when stored. These two helpers are the only
// place where that rule and its failures live.
#pragma once

#include <cmath>

#include "core/program_failure.h"

namespace lumepath {

// Rounds a double result to the nearest float. A result that rounds past the
// float range (or is not a number at all) raises ProgramFailure; results too
// small for a float become subnormal or zero without complaint.
inline float storeSingle(double value) {
    const float stored = static_cast<float>(value);
    if (!std::isfinite(stored)) {
        throw ProgramFailure(FailureReason::ResultOutOfRange, "a result past the float range");
    }
    return stored;
}

// Division that refuses a zero divisor, which covers both x/0 and 0/0.
inline double checkedQuotient(double dividend, double divisor) {
    if (divisor == 0.0) {
        throw ProgramFailure(FailureReason::DivisionByZero, "a division by zero");
    }
    return dividend / divisor;
}

}  // namespace lumepath
