// Decimal to binary by long division: the value is the ratio of two integers,
// digits x 10^exponent over 1, or digits over 10^-exponent. Scaled by a power
// of two until the quotient has one bit more than the mantissa (25 bits for a
// float, 54 for a double), that quotient is the mantissa and the bit that
// decides the rounding, and the remainder says whether anything follows that
// bit.
#include "numbers/nearest_binary.h"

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
    std::uint64_t value = 0;
    bool remainderLeft = false;
};

// numerator / denominator, known to be below 2^quotientBits.
Quotient divide(BigInteger numerator, const BigInteger& denominator, int quotientBits) {
    Quotient quotient;
    for (int bit = quotientBits - 1; bit >= 0; --bit) {
        const BigInteger part = shiftedLeft(denominator, bit);
        if (compare(numerator, part) >= 0) {
            subtract(numerator, part);
            quotient.value |= std::uint64_t{1} << bit;
        }
    }
    quotient.remainderLeft = !numerator.empty();
    return quotient;
}

// What the division needs to know of a binary format.
struct BinaryFormat {
    // The mantissa's bits and the rounding bit.
    int quotientBits;
    // The power of two the smallest subnormal's rounding bit is worth, negated.
    std::int64_t smallestRoundingPower;
    // Decimal powers from which on a value is past the range, and below which
    // it is under half the smallest subnormal: both are settled without
    // arithmetic.
    std::int64_t beyondRangePower;
    std::int64_t belowHalfSubnormalPower;
};

// A float's rounding bit of its smallest subnormal, 2^-149, is worth 2^-150;
// 10^39 is past its range, and 10^-46 under half of 2^-149.
constexpr BinaryFormat singleFormat{25, 150, 39, -46};
// A double's smallest subnormal is 2^-1074, about 4.9e-324; its largest
// value is about 1.8e308.
constexpr BinaryFormat doubleFormat{54, 1075, 309, -324};

template <typename Real>
Real nearestBinary(std::string_view digits, std::int64_t exponent, const BinaryFormat& format) {
    const int quotientBits = format.quotientBits;
    const std::int64_t smallestRoundingPower = format.smallestRoundingPower;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) {
        return 0;
    }
    const std::size_t last = digits.find_last_not_of('0');
    exponent += static_cast<std::int64_t>(digits.size() - 1 - last);
    digits = digits.substr(first, last + 1 - first);

    // The value lies in [10^(leadingPower), 10^(leadingPower + 1)).
    const std::int64_t leadingPower = static_cast<std::int64_t>(digits.size()) - 1 + exponent;
    if (leadingPower >= format.beyondRangePower) {
        return std::numeric_limits<Real>::infinity();
    }
    if (leadingPower < format.belowHalfSubnormalPower) {
        return 0;
    }

    BigInteger numerator;
    for (const char digit : digits) {
        multiplyAdd(numerator, 10, static_cast<std::uint32_t>(digit - '0'));
    }
    BigInteger denominator{1};
    multiplyByPowerOfTen(exponent >= 0 ? numerator : denominator, std::abs(exponent));

    // value = quotient x 2^-scale. Equal bit lengths after scaling put the
    // quotient in (2^(q-2), 2^q) for q quotient bits; a quotient below
    // 2^(q-1) takes one more bit. Subnormals keep fewer bits: their rounding
    // bit is always worth the same power of two.
    std::int64_t scale = quotientBits - 1 - (bitLength(numerator) - bitLength(denominator));
    Quotient quotient;
    for (int attempt = 0; attempt < 2; ++attempt, ++scale) {
        scale = std::min(scale, smallestRoundingPower);
        quotient =
            divide(shiftedLeft(numerator, scale), shiftedLeft(denominator, -scale), quotientBits);
        if (quotient.value >= (std::uint64_t{1} << (quotientBits - 1)) ||
            scale == smallestRoundingPower) {
            break;
        }
    }

    std::uint64_t mantissa = quotient.value >> 1;
    const bool roundingBit = (quotient.value & 1) != 0;
    if (roundingBit && (quotient.remainderLeft || (mantissa & 1) != 0)) {
        ++mantissa;
    }
    // Exact: the mantissa has at most q - 1 bits (2^(q-1) after a carry), and
    // the power puts it on a value of the format or past the range, where
    // ldexp gives infinity.
    return std::ldexp(static_cast<Real>(mantissa), static_cast<int>(1 - scale));
}

}  // namespace

float nearestSingle(std::string_view digits, std::int64_t exponent) {
    return nearestBinary<float>(digits, exponent, singleFormat);
}

double nearestDouble(std::string_view digits, std::int64_t exponent) {
    // Digits up to 2^53 are a double exactly, as is every power of ten up to
    // 10^22, so one multiplication or division, correctly rounded by the
    // hardware, gives the nearest double without the long division.
    constexpr std::int64_t largestExactPower = 22;
    constexpr std::uint64_t largestExactInteger = std::uint64_t{1} << 53u;
    constexpr std::size_t mostExactDigits = 16;
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size());
    const std::string_view significant = digits.substr(first);
    if (significant.size() <= mostExactDigits && std::abs(exponent) <= largestExactPower) {
        std::uint64_t integer = 0;
        for (const char digit : significant) {
            integer = integer * 10 + static_cast<std::uint64_t>(digit - '0');
        }
        if (integer <= largestExactInteger) {
            double power = 1.0;
            for (std::int64_t i = 0; i < std::abs(exponent); ++i) {
                power *= 10.0;
            }
            const auto exactInteger = static_cast<double>(integer);
            return exponent >= 0 ? exactInteger * power : exactInteger / power;
        }
    }
    return nearestBinary<double>(digits, exponent, doubleFormat);
}

}  // namespace lumepath
