// A stored float as the report's JSON writes it.
#pragma once

#include <string>

namespace lumepath {

// "350.0", "4.42", "2e-05", "-0.0"; null for a value that is not finite.
std::string jsonNumberText(float value);

}  // namespace lumepath
