// The report's figures in plain fixed-point words, for the model's own reasons as for
// every output: "12.34 mm", "4.43°", "71.5 %".
#pragma once

#include <string>

namespace lumepath {

// value with exactly `decimals` digits after the point, "-0" shown as "0".
std::string fixedText(double value, int decimals);

// At most `decimals` digits after the point, without trailing zeros:
// 25 for 25.0, 12.5 for 12.50.
std::string trimmedText(double value, int decimals);

std::string millimetres(double value, int decimals);
std::string degreesText(double value, int decimals);
std::string percentText(double fraction);  // a fraction 0-1 as "71.5 %"

}  // namespace lumepath
