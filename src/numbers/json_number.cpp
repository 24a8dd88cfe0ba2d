// The text of a JSON number: a stored float as its shortest decimal, laid
// out as printf's %g lays out digits, "350.0" for a whole number up to
// fifteen digits, "0.00012" down to 1e-4, "2e-05" and "1e+20" beyond.
#include "numbers/json_number.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "numbers/shortest_decimal.h"

namespace lumepath {

std::string jsonNumberText(float value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    std::string text = std::signbit(value) ? "-" : "";
    if (value == 0.0f) {
        return text + "0.0";
    }
    const ShortestDecimal shortest = shortestDecimal(std::fabs(value));
    const std::string_view digits = shortest.digits;
    const auto count = static_cast<int>(digits.size());
    // The decimal point comes after this many digits.
    const int point = count + shortest.exponent;
    constexpr int mostPlainDigits = 15;
    if (count <= point && point <= mostPlainDigits) {
        text += digits;
        text.append(static_cast<std::size_t>(point - count), '0');
        return text + ".0";
    }
    if (0 < point && point <= mostPlainDigits) {
        text += digits.substr(0, static_cast<std::size_t>(point));
        text += '.';
        text += digits.substr(static_cast<std::size_t>(point));
        return text;
    }
    if (-4 < point && point <= 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-point), '0');
        text += digits;
        return text;
    }
    text += digits.front();
    if (digits.size() > 1) {
        text += '.';
        text += digits.substr(1);
    }
    // A sign and at least two digits of exponent, as printf writes it.
    std::array<char, 16> exponent{};
    std::snprintf(exponent.data(), exponent.size(), "e%+03d", point - 1);
    return text + exponent.data();
}

}  // namespace lumepath
