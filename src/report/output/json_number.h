// A stored float as the report's JSON writes it.
#pragma once

#include <string>

namespace lumepath::report {

// "350.0", "4.42", "2e-05", "-0.0"; null for a value that is not finite.
std::string jsonNumberText(float value);

// The text std::to_chars gives the float (its shortest decimal, in plain
// digits unless the exponent form is shorter), by printf and strtof alone:
// the browser's C++ library has no to_chars for floats.
std::string shortestFloatTextByPrintf(float value);

}  // namespace lumepath::report
