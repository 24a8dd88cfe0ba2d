// printf rounds the float's exact value to a count of digits and strtof
// reads a decimal back to the nearest float: between them they say whether
// that count is enough. The browser's C++ library has no std::to_chars for
// floating point, its C library has both.
#include "numbers/shortest_decimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "numbers/exact_decimal.h"

namespace lumepath {

namespace {

// Nine significant digits always read back as the float they came from.
constexpr int mostDigits = 9;

using DecimalText = std::array<char, 32>;

// printf's text of the decimal of `count` significant digits nearest to the
// float, "d.ddde+XX", which strtof reads as it is.
DecimalText nearestText(float magnitude, int count) {
    DecimalText text{};
    std::snprintf(text.data(), text.size(), "%.*e", count - 1, static_cast<double>(magnitude));
    return text;
}

bool readsBack(const char* text, float magnitude) {
    return std::strtof(text, nullptr) == magnitude;
}

ShortestDecimal decimalOf(const DecimalText& text) {
    ShortestDecimal decimal;
    const char* character = text.data();
    for (; *character != 'e'; ++character) {
        if (*character >= '0' && *character <= '9') {  // the point is the locale's
            decimal.digits += *character;
        }
    }
    decimal.exponent = std::atoi(character + 1) - static_cast<int>(decimal.digits.size() - 1);
    return decimal;
}

// A decimal of `count` digits that reads back, the nearest to the float if
// there are several. When the nearest does not, the only other one that may
// is the next on the far side of the float, and only above a power of two,
// whose lower neighbour is nearer than its upper one (2^-96, 2^87 and 2^90
// need it).
std::optional<ShortestDecimal> decimalReadingBack(float magnitude, int count) {
    const DecimalText nearest = nearestText(magnitude, count);
    if (readsBack(nearest.data(), magnitude)) {
        return decimalOf(nearest);
    }
    int binaryExponent = 0;
    if (std::frexp(magnitude, &binaryExponent) != 0.5f) {
        return std::nullopt;
    }
    const ShortestDecimal below = decimalOf(nearest);
    // One unit more in the last digit.
    ShortestDecimal above{roundedHalfUp(below.digits + '9', below.digits.size()), below.exponent};
    if (above.digits.size() > below.digits.size()) {
        above.digits.pop_back();  // 999 + 1 is 100 x 10
        ++above.exponent;
    }
    std::array<char, 16> power{};
    char* powerEnd = std::to_chars(power.data(), power.data() + power.size(), above.exponent).ptr;
    const std::string text = above.digits + 'e' + std::string(power.data(), powerEnd);
    if (readsBack(text.c_str(), magnitude)) {
        return above;
    }
    return std::nullopt;
}

}  // namespace

ShortestDecimal shortestDecimal(float magnitude) {
    // A count that has a decimal reading back passes it on to every larger
    // count (the same number with a zero more), so the fewest is found by
    // halving.
    ShortestDecimal shortest = decimalOf(nearestText(magnitude, mostDigits));
    int tooFew = 0;
    int enough = mostDigits;
    while (enough - tooFew > 1) {
        const int count = (tooFew + enough) / 2;
        if (std::optional<ShortestDecimal> decimal = decimalReadingBack(magnitude, count)) {
            shortest = std::move(*decimal);
            enough = count;
        } else {
            tooFew = count;
        }
    }
    // The fewest digits end in no zero, else one digit fewer would do.
    return shortest;
}

}  // namespace lumepath
