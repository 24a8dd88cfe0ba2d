// Every float and double is an integer mantissa times a power of two, and
// therefore has a finite decimal expansion: m * 2^e for e >= 0, or
// m * 5^-e / 10^-e below.
#include "core/exact_decimal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace lumepath {
namespace {

// Multiplies a decimal number held least significant digit first. A factor
// below 2^32 keeps digit * factor + carry inside 64 bits.
void multiplyDigits(std::string& littleEndianDigits, std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (char& digit : littleEndianDigits) {
        const std::uint64_t product = static_cast<std::uint64_t>(digit - '0') * factor + carry;
        digit = static_cast<char>('0' + product % 10);
        carry = product / 10;
    }
    while (carry > 0) {
        littleEndianDigits.push_back(static_cast<char>('0' + carry % 10));
        carry /= 10;
    }
}

// base^count, a factor at a time: a double's expansion takes up to 1074
// factors of 5, so one pass over the digits per factor would be slow.
void multiplyByPower(std::string& littleEndianDigits, std::uint64_t base, int count) {
    constexpr std::uint64_t largestFactor = std::uint64_t{1} << 31u;
    while (count > 0) {
        std::uint64_t factor = 1;
        for (; count > 0 && factor * base <= largestFactor; --count) {
            factor *= base;
        }
        multiplyDigits(littleEndianDigits, factor);
    }
}

ExactDecimal expansion(std::uint64_t mantissa, int binaryExponent) {
    std::string littleEndian;
    do {
        littleEndian.push_back(static_cast<char>('0' + mantissa % 10));
        mantissa /= 10;
    } while (mantissa > 0);

    ExactDecimal exact;
    if (binaryExponent >= 0) {
        multiplyByPower(littleEndian, 2, binaryExponent);
        exact.integerDigitCount = static_cast<int>(littleEndian.size());
    } else {
        const int decimalPlaces = -binaryExponent;
        multiplyByPower(littleEndian, 5, decimalPlaces);
        if (static_cast<int>(littleEndian.size()) < decimalPlaces) {
            littleEndian.resize(decimalPlaces, '0');
        }
        exact.integerDigitCount = static_cast<int>(littleEndian.size()) - decimalPlaces;
    }
    exact.digits.assign(littleEndian.rbegin(), littleEndian.rend());

    const auto leadingZeros = static_cast<int>(
        std::min(exact.digits.find_first_not_of('0'), std::size_t(exact.integerDigitCount)));
    exact.digits.erase(0, leadingZeros);
    exact.integerDigitCount -= leadingZeros;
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

}  // namespace lumepath
