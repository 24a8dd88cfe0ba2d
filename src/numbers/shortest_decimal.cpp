// printf rounds the float's exact value to a count of digits and strtof
// reads a decimal back to the nearest float: between them they say whether
// that count is enough. The browser's C++ library has no std::to_chars for
// floating point, its C library has both.
#include "numbers/shortest_decimal.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "numbers/exact_decimal.h"

namespace lumepath {

namespace {

// Nine significant digits always read back as the float they came from.
constexpr int mostDigits = 9;

// The decimal of `count` significant digits nearest to the float.
ShortestDecimal nearestDecimal(float magnitude, int count) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.*e", count - 1, static_cast<double>(magnitude));
    // d.ddde+XX, the point being whatever the locale writes.
    ShortestDecimal decimal;
    const char* character = text.data();
    for (; *character != 'e'; ++character) {
        if (*character >= '0' && *character <= '9') {
            decimal.digits += *character;
        }
    }
    decimal.exponent = std::atoi(character + 1) - (count - 1);
    return decimal;
}

bool readsBack(const ShortestDecimal& decimal, float magnitude) {
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "%se%d", decimal.digits.c_str(), decimal.exponent);
    return std::strtof(text.data(), nullptr) == magnitude;
}

// A decimal of `count` digits that reads back, the nearest to the float if
// there are several. When the nearest does not, the only other one that may
// is the next on the far side of the float, and only above it: a decimal
// below a power of two has the nearer neighbour there (2^-96, 2^87 and 2^90
// need it).
std::optional<ShortestDecimal> decimalReadingBack(float magnitude, int count) {
    ShortestDecimal nearest = nearestDecimal(magnitude, count);
    if (readsBack(nearest, magnitude)) {
        return nearest;
    }
    // One unit more in the last digit.
    ShortestDecimal above{roundedHalfUp(nearest.digits + '9', nearest.digits.size()),
                          nearest.exponent};
    if (above.digits.size() > nearest.digits.size()) {
        above.digits.pop_back();  // 999 + 1 is 100 x 10
        ++above.exponent;
    }
    if (readsBack(above, magnitude)) {
        return above;
    }
    return std::nullopt;
}

}  // namespace

ShortestDecimal shortestDecimal(float magnitude) {
    // A count that has a decimal reading back passes it on to every larger
    // count (the same number with a zero more), so the fewest is found by
    // halving.
    ShortestDecimal shortest = nearestDecimal(magnitude, mostDigits);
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
