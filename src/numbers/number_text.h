// Numbers as design files hold them: the text the writer puts down for a
// float or an integer, and the lenient decimal reading the item reader
// applies to every number item.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumepath {

// Sign position ("-" or a blank), at most seven significant digits in fixed
// or exponent form, and one trailing blank: " 34.6 ", " .5 ", " 1.234568E+07 ".
// A value that is not a finite number has no such text.
std::optional<std::string> formatNumber(float value);

// Sign position, the decimal digits, one trailing blank: " 3 ", "-12 ".
std::string formatInteger(std::int64_t value);

// A decimal number as its sign, its digits and a power of ten:
// value = digits x 10^exponent. No digits means the value 0.
struct DecimalNumber {
    bool negative = false;
    std::string digits;
    std::int64_t exponent = 0;
};

// The longest beginning of the item that forms a decimal number; whatever
// follows it is ignored. E and D, in either case, both introduce an exponent.
DecimalNumber leadingNumber(std::string_view item);

// Nearest float, an exact half going to the even neighbour; none for a
// magnitude that rounds past the float range.
std::optional<float> toSingle(const DecimalNumber& number);

// Nearest integer, an exact half going to the even neighbour; none for a
// value outside the 16-bit range.
std::optional<std::int16_t> toTypeNumber(const DecimalNumber& number);

}  // namespace lumepath
