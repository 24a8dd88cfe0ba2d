// Every float and double is an integer mantissa times a power of two, and
// therefore has a finite decimal expansion: m * 2^e for e >= 0, or
// m * 5^-e / 10^-e below.
#include "numbers/exact_decimal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lumepath {
namespace {

// A decimal number in limbs of nine digits, least significant first: one
// pass per factor handles nine digits at a time.
using DecimalLimbs = std::vector<std::uint32_t>;
constexpr std::uint64_t limbBase = 1000000000;
constexpr int limbDigits = 9;

// A factor below 2^32 keeps limb * factor + carry inside 64 bits.
void multiplyLimbs(DecimalLimbs& limbs, std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs) {
        const std::uint64_t product = limb * factor + carry;
        limb = static_cast<std::uint32_t>(product % limbBase);
        carry = product / limbBase;
    }
    while (carry > 0) {
        limbs.push_back(static_cast<std::uint32_t>(carry % limbBase));
        carry /= limbBase;
    }
}

// base^count, as large a factor at a time as fits: a double's expansion
// takes up to 1126 factors of 5.
void multiplyByPower(DecimalLimbs& limbs, std::uint64_t base, int count) {
    constexpr std::uint64_t largestFactor = std::uint64_t{1} << 31u;
    while (count > 0) {
        std::uint64_t factor = 1;
        for (; count > 0 && factor * base <= largestFactor; --count) {
            factor *= base;
        }
        multiplyLimbs(limbs, factor);
    }
}

// The digits, most significant first, without leading zeros ("" for 0).
std::string digitsOf(const DecimalLimbs& limbs) {
    std::string digits;
    digits.reserve(limbs.size() * limbDigits);
    for (std::size_t index = limbs.size(); index-- > 0;) {
        std::uint32_t limb = limbs[index];
        char text[limbDigits];
        for (int place = limbDigits - 1; place >= 0; --place) {
            text[place] = static_cast<char>('0' + limb % 10);
            limb /= 10;
        }
        digits.append(text, limbDigits);
    }
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    return digits;
}

ExactDecimal expansion(std::uint64_t mantissa, int binaryExponent) {
    DecimalLimbs limbs;
    do {
        limbs.push_back(static_cast<std::uint32_t>(mantissa % limbBase));
        mantissa /= limbBase;
    } while (mantissa > 0);

    ExactDecimal exact;
    if (binaryExponent >= 0) {
        multiplyByPower(limbs, 2, binaryExponent);
        exact.digits = digitsOf(limbs);
        exact.integerDigitCount = static_cast<int>(exact.digits.size());
        return exact;
    }
    // m * 2^-n = m * 5^n / 10^n: n decimals, zeros in front where the
    // product has fewer digits, and no zero before the point.
    const int decimalPlaces = -binaryExponent;
    multiplyByPower(limbs, 5, decimalPlaces);
    exact.digits = digitsOf(limbs);
    const int digitCount = static_cast<int>(exact.digits.size());
    if (digitCount < decimalPlaces) {
        exact.digits.insert(0, static_cast<std::size_t>(decimalPlaces - digitCount), '0');
    }
    exact.integerDigitCount = static_cast<int>(exact.digits.size()) - decimalPlaces;
    return exact;
}

template <typename Real>
ExactDecimal expansionOf(Real magnitude, int mantissaBits) {
    int binaryExponent = 0;
    const Real fraction = std::frexp(magnitude, &binaryExponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, mantissaBits));
    return expansion(mantissa, binaryExponent - mantissaBits);
}

}  // namespace

ExactDecimal exactDecimal(float magnitude) {
    return expansionOf(magnitude, 24);
}

ExactDecimal exactDecimal(double magnitude) {
    return expansionOf(magnitude, 53);
}

bool roundsUpToEven(const std::string& digits, std::size_t kept) {
    if (kept >= digits.size() || digits[kept] < '5') {
        return false;
    }
    if (digits[kept] > '5' || digits.find_first_not_of('0', kept + 1) != std::string::npos) {
        return true;
    }
    const char lastKept = kept == 0 ? '0' : digits[kept - 1];
    return (lastKept - '0') % 2 != 0;
}

void addLastDigitUnit(ExactDecimal& number) {
    std::string& digits = number.digits;
    std::size_t position = digits.size();
    while (position > 0 && digits[position - 1] == '9') {
        digits[--position] = '0';
    }
    if (position > 0) {
        ++digits[position - 1];
    } else {
        digits.insert(digits.begin(), '1');
        ++number.integerDigitCount;
    }
}

}  // namespace lumepath
