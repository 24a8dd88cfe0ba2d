// The float or double nearest to a decimal number, found with exact integer
// arithmetic so that reading a design, or the report's figures, never
// depends on the C library's conversion.
#pragma once

#include <cstdint>
#include <string_view>

namespace lumepath {

// The float nearest to digits x 10^exponent (digits being decimal digits),
// an exact half going to the even neighbour; infinity when that is past the
// float range. No digits, or only zeros, is 0.
float nearestSingle(std::string_view digits, std::int64_t exponent);

// The same for a double.
double nearestDouble(std::string_view digits, std::int64_t exponent);

}  // namespace lumepath
