/*
 * Throws the ProgramFailure for values that storeSingle and checkedQuotient refuse.
 */
#include "core/single_precision.h"

#include "core/program_failure.h"

namespace lumepath {

void failPastFloatRange() {
    throw ProgramFailure(FailureReason::ResultOutOfRange, "a result past the float range");
}

// A divisor of -0.0 ends here too, since it compares equal to 0.0.
void failDivisionByZero() {
    throw ProgramFailure(FailureReason::DivisionByZero, "a division by zero");
}

}  // namespace lumepath
