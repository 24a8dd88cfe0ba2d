// A decimal reads back as the float when it lies between the midpoints to
// the float's neighbours (on a midpoint itself when the float's mantissa is
// even, as reading rounds a half to even). The midpoints have one or two bits
// more than a float and are doubles exactly, so all three numbers have exact
// decimal expansions, and for each count of significant digits the two
// candidates, the float's digits cut there and one unit more, are compared
// with the midpoints digit by digit.
#include "numbers/shortest_decimal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "numbers/exact_decimal.h"
#include "numbers/nearest_binary.h"

namespace lumepath {

namespace {

// The digit for 10^power, 0 beyond the expansion's ends.
char digitAt(const ExactDecimal& number, int power) {
    const int index = number.integerDigitCount - 1 - power;
    return index >= 0 && index < static_cast<int>(number.digits.size())
               ? number.digits[static_cast<std::size_t>(index)]
               : '0';
}

int lowestPower(const ExactDecimal& number) {
    return number.integerDigitCount - static_cast<int>(number.digits.size());
}

// -1, 0 or 1 as left is below, equal to or above right.
int compare(const ExactDecimal& left, const ExactDecimal& right) {
    // Neither has a leading zero before the point, so more integer digits
    // means a larger number.
    if (left.integerDigitCount != right.integerDigitCount) {
        return left.integerDigitCount < right.integerDigitCount ? -1 : 1;
    }
    const int lowest = std::min(lowestPower(left), lowestPower(right));
    for (int power = left.integerDigitCount - 1; power >= lowest; --power) {
        const char leftDigit = digitAt(left, power);
        const char rightDigit = digitAt(right, power);
        if (leftDigit != rightDigit) {
            return leftDigit < rightDigit ? -1 : 1;
        }
    }
    return 0;
}

// The readings that come back as the float: (low, high), or [low, high]
// when the float's mantissa is even.
struct ReadBackInterval {
    ExactDecimal low;
    ExactDecimal high;
    bool endsIncluded = false;
};

ReadBackInterval readBackInterval(float magnitude) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    constexpr std::uint32_t hiddenBit = std::uint32_t{1} << 23u;
    const auto biased = static_cast<int>(bits >> 23u);
    const std::uint32_t fraction = bits & (hiddenBit - 1);
    // magnitude = mantissa x 2^exponent
    const std::uint32_t mantissa = biased == 0 ? fraction : fraction | hiddenBit;
    const int exponent = biased == 0 ? -149 : biased - 150;
    // Below a power of two the neighbour is half as far away.
    const bool lowerIsCloser = fraction == 0 && biased > 1;
    const double low = lowerIsCloser ? std::ldexp(4.0 * mantissa - 1.0, exponent - 2)
                                     : std::ldexp(2.0 * mantissa - 1.0, exponent - 1);
    const double high = std::ldexp(2.0 * mantissa + 1.0, exponent - 1);
    return {exactDecimal(low), exactDecimal(high), mantissa % 2 == 0};
}

bool readsBack(const ExactDecimal& candidate, const ReadBackInterval& interval) {
    const int fromLow = compare(candidate, interval.low);
    const int fromHigh = compare(candidate, interval.high);
    return interval.endsIncluded ? fromLow >= 0 && fromHigh <= 0 : fromLow > 0 && fromHigh < 0;
}

// Zeros up to the point, for digits cut off before it.
void padToPoint(ExactDecimal& number) {
    if (static_cast<int>(number.digits.size()) < number.integerDigitCount) {
        number.digits.resize(static_cast<std::size_t>(number.integerDigitCount), '0');
    }
}

ShortestDecimal asShortest(const ExactDecimal& number) {
    ShortestDecimal shortest;
    const std::size_t first = number.digits.find_first_not_of('0');
    const std::size_t last = number.digits.find_last_not_of('0');
    shortest.digits = number.digits.substr(first, last + 1 - first);
    shortest.exponent = number.integerDigitCount - 1 - static_cast<int>(last);
    return shortest;
}

}  // namespace

ShortestDecimal shortestDecimal(float magnitude) {
    const ExactDecimal exact = exactDecimal(magnitude);
    const ReadBackInterval interval = readBackInterval(magnitude);
    const std::size_t firstSignificant = exact.digits.find_first_not_of('0');
    // Nine significant digits always read back, so this ends by the ninth
    // count at the latest.
    for (std::size_t count = 1;; ++count) {
        const std::size_t kept = firstSignificant + count;
        if (kept >= exact.digits.size()) {
            return asShortest(exact);
        }
        ExactDecimal below{exact.digits.substr(0, kept), exact.integerDigitCount};
        ExactDecimal above = below;
        addLastDigitUnit(above);
        padToPoint(below);
        padToPoint(above);
        const bool belowReadsBack = readsBack(below, interval);
        const bool aboveReadsBack = readsBack(above, interval);
        if (belowReadsBack && aboveReadsBack) {
            return asShortest(roundsUpToEven(exact.digits, kept) ? above : below);
        }
        if (belowReadsBack || aboveReadsBack) {
            return asShortest(belowReadsBack ? below : above);
        }
    }
}

double shortestAsDouble(float magnitude) {
    const ShortestDecimal shortest = shortestDecimal(magnitude);
    // to_chars writes a whole number in full, its exact value, where that is
    // no longer than the exponent form (123456792 rather than 1.2345679e+08),
    // and a double holds a float's exact value. A float's power of ten has
    // two digits.
    const auto digitCount = static_cast<int>(shortest.digits.size());
    const int leadingPower = shortest.exponent + digitCount - 1;
    const int exponentFormLength = digitCount + (digitCount > 1 ? 1 : 0) + 4;
    if (shortest.exponent >= 0 && leadingPower + 1 <= exponentFormLength) {
        return magnitude;
    }
    return nearestDouble(shortest.digits, shortest.exponent);
}

}  // namespace lumepath
