// The decimal digits of a whole number. std::to_string would do, but this
// C++ library writes it with snprintf, which brings the whole of printf,
// long double included, into the browser's program for a few integers.
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <string>

namespace lumepath {

inline std::string decimalDigits(std::uint64_t value) {
    std::array<char, 20> digits{};  // 2^64 - 1 has 20 digits
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return std::string(digits.data(), written.ptr);
}

}  // namespace lumepath
