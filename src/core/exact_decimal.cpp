// Every float is an integer mantissa times a power of two, and therefore has
// a finite decimal expansion: m * 2^e for e >= 0, or m * 5^-e / 10^-e below.
#include "core/exact_decimal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace lumepath {
namespace {

// Multiplies a decimal number held least significant digit first.
void multiplyDigits(std::string& littleEndianDigits, int factor) {
    int carry = 0;
    for (char& digit : littleEndianDigits) {
        const int product = (digit - '0') * factor + carry;
        digit = static_cast<char>('0' + product % 10);
        carry = product / 10;
    }
    while (carry > 0) {
        littleEndianDigits.push_back(static_cast<char>('0' + carry % 10));
        carry /= 10;
    }
}

}  // namespace

ExactDecimal exactDecimal(float magnitude) {
    int binaryExponent = 0;
    const float fraction = std::frexp(magnitude, &binaryExponent);
    constexpr int mantissaBits = 24;
    auto mantissa = static_cast<std::uint32_t>(std::ldexp(fraction, mantissaBits));
    binaryExponent -= mantissaBits;

    std::string littleEndian;
    do {
        littleEndian.push_back(static_cast<char>('0' + mantissa % 10));
        mantissa /= 10;
    } while (mantissa > 0);

    ExactDecimal exact;
    if (binaryExponent >= 0) {
        for (int i = 0; i < binaryExponent; ++i) {
            multiplyDigits(littleEndian, 2);
        }
        exact.integerDigitCount = static_cast<int>(littleEndian.size());
    } else {
        const int decimalPlaces = -binaryExponent;
        for (int i = 0; i < decimalPlaces; ++i) {
            multiplyDigits(littleEndian, 5);
        }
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

}  // namespace lumepath
