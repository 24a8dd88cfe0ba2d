// Decimal to float by long division: the value is the ratio of two integers,
// digits x 10^exponent over 1, or digits over 10^-exponent. Scaled by a power
// of two until the quotient has 25 bits, that quotient is the float's 24 bits
// and the bit that decides the rounding, and the remainder says whether
// anything follows that bit.
#include "files/nearest_single.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace lumepath {
namespace {

// A non-negative integer, 32 bits a limb, least significant limb first and
// no zero limb at the top.
using BigInteger = std::vector<std::uint32_t>;

void trim(BigInteger& number) {
    while (!number.empty() && number.back() == 0) {
        number.pop_back();
    }
}

void multiplyAdd(BigInteger& number, std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : number) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) {
        number.push_back(static_cast<std::uint32_t>(carry));
    }
}

void multiplyByPowerOfTen(BigInteger& number, std::int64_t power) {
    for (; power > 0; --power) {
        multiplyAdd(number, 10, 0);
    }
}

BigInteger shiftedLeft(const BigInteger& number, std::int64_t bits) {
    if (number.empty() || bits <= 0) {
        return number;
    }
    const auto limbs = static_cast<std::size_t>(bits / 32);
    const int rest = static_cast<int>(bits % 32);
    BigInteger shifted(limbs, 0);
    std::uint32_t carry = 0;
    for (const std::uint32_t limb : number) {
        shifted.push_back(rest == 0 ? limb : (limb << rest) | carry);
        carry = rest == 0 ? 0 : limb >> (32 - rest);
    }
    if (carry != 0) {
        shifted.push_back(carry);
    }
    return shifted;
}

std::int64_t bitLength(const BigInteger& number) {
    if (number.empty()) {
        return 0;
    }
    std::int64_t bits = static_cast<std::int64_t>(number.size() - 1) * 32;
    for (std::uint32_t top = number.back(); top != 0; top >>= 1) {
        ++bits;
    }
    return bits;
}

int compare(const BigInteger& left, const BigInteger& right) {
    if (left.size() != right.size()) {
        return left.size() < right.size() ? -1 : 1;
    }
    for (std::size_t limb = left.size(); limb-- > 0;) {
        if (left[limb] != right[limb]) {
            return left[limb] < right[limb] ? -1 : 1;
        }
    }
    return 0;
}

// left -= right, where right <= left.
void subtract(BigInteger& left, const BigInteger& right) {
    std::int64_t borrow = 0;
    for (std::size_t limb = 0; limb < left.size(); ++limb) {
        std::int64_t difference = std::int64_t{left[limb]} - borrow -
                                  (limb < right.size() ? std::int64_t{right[limb]} : 0);
        borrow = difference < 0 ? 1 : 0;
        left[limb] = static_cast<std::uint32_t>(difference + (borrow << 32));
    }
    trim(left);
}

struct Quotient {
    std::uint32_t value = 0;
    bool remainderLeft = false;
};

// numerator / denominator, known to be below 2^quotientBits.
Quotient divide(BigInteger numerator, const BigInteger& denominator, int quotientBits) {
    Quotient quotient;
    for (int bit = quotientBits - 1; bit >= 0; --bit) {
        const BigInteger part = shiftedLeft(denominator, bit);
        if (compare(numerator, part) >= 0) {
            subtract(numerator, part);
            quotient.value |= std::uint32_t{1} << bit;
        }
    }
    quotient.remainderLeft = !numerator.empty();
    return quotient;
}

// The float's 24 bits and the rounding bit.
constexpr int quotientBits = 25;
// The rounding bit of the smallest subnormal, 2^-149, is worth 2^-150.
constexpr std::int64_t smallestRoundingPower = 150;
// 10^39 is past the float range, and below 10^-46 a value is under half the
// smallest subnormal: both are settled without arithmetic.
constexpr std::int64_t beyondRangePower = 39;
constexpr std::int64_t belowHalfSubnormalPower = -46;

}  // namespace

float nearestSingle(std::string_view digits, std::int64_t exponent) {
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) {
        return 0.0f;
    }
    const std::size_t last = digits.find_last_not_of('0');
    exponent += static_cast<std::int64_t>(digits.size() - 1 - last);
    digits = digits.substr(first, last + 1 - first);

    // The value lies in [10^(leadingPower), 10^(leadingPower + 1)).
    const std::int64_t leadingPower = static_cast<std::int64_t>(digits.size()) - 1 + exponent;
    if (leadingPower >= beyondRangePower) {
        return std::numeric_limits<float>::infinity();
    }
    if (leadingPower < belowHalfSubnormalPower) {
        return 0.0f;
    }

    BigInteger numerator;
    for (const char digit : digits) {
        multiplyAdd(numerator, 10, static_cast<std::uint32_t>(digit - '0'));
    }
    BigInteger denominator{1};
    multiplyByPowerOfTen(exponent >= 0 ? numerator : denominator, std::abs(exponent));

    // value = quotient x 2^-scale. Equal bit lengths after scaling put the
    // quotient in (2^23, 2^25); a quotient below 2^24 takes one more bit.
    // Subnormals keep fewer bits: their rounding bit is always worth 2^-150.
    std::int64_t scale = quotientBits - 1 - (bitLength(numerator) - bitLength(denominator));
    Quotient quotient;
    for (int attempt = 0; attempt < 2; ++attempt, ++scale) {
        scale = std::min(scale, smallestRoundingPower);
        quotient =
            divide(shiftedLeft(numerator, scale), shiftedLeft(denominator, -scale), quotientBits);
        if (quotient.value >= (std::uint32_t{1} << (quotientBits - 1)) ||
            scale == smallestRoundingPower) {
            break;
        }
    }

    std::uint32_t mantissa = quotient.value >> 1;
    const bool roundingBit = (quotient.value & 1) != 0;
    if (roundingBit && (quotient.remainderLeft || (mantissa & 1) != 0)) {
        ++mantissa;
    }
    // Exact: the mantissa has at most 24 bits (2^24 after a carry), and the
    // power puts it on a float or past the range, where ldexp gives infinity.
    return std::ldexp(static_cast<float>(mantissa), static_cast<int>(1 - scale));
}

}  // namespace lumepath
