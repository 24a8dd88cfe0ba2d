// The text of a JSON number. The report's JSON was first written by
// nlohmann-json, and readers compare its text: a stored float goes through
// its shortest decimal to a double, and the double's digits come from
// Grisu2 (Loitsch, "Printing floating-point numbers quickly and accurately
// with integers", 2010) exactly as that library runs it, so that the text
// stays the same to the byte. Grisu2 nearly always finds the shortest
// digits; where it does not (0.8808531 comes out 0.8808531000000001) the
// longer text still reads back as the same number. The layout of the digits
// is printf's %g, "350.0" for a whole number up to fifteen digits, "0.00012"
// down to 1e-4, "2e-05" and "1e+20" beyond.
#include "numbers/json_number.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/decimal_digits.h"
#include "numbers/shortest_decimal.h"

namespace lumepath {

namespace {

// f * 2^e
struct DiyFp {
    std::uint64_t f = 0;
    int e = 0;
};

// The upper 64 bits of the product, rounded half up.
DiyFp multiply(const DiyFp& x, const DiyFp& y) {
    const std::uint64_t xLow = x.f & 0xFFFFFFFFu;
    const std::uint64_t xHigh = x.f >> 32u;
    const std::uint64_t yLow = y.f & 0xFFFFFFFFu;
    const std::uint64_t yHigh = y.f >> 32u;
    const std::uint64_t lowLow = xLow * yLow;
    const std::uint64_t lowHigh = xLow * yHigh;
    const std::uint64_t highLow = xHigh * yLow;
    const std::uint64_t middle = (lowLow >> 32u) + (lowHigh & 0xFFFFFFFFu) +
                                 (highLow & 0xFFFFFFFFu) + (std::uint64_t{1} << 31u);
    return {xHigh * yHigh + (highLow >> 32u) + (lowHigh >> 32u) + (middle >> 32u), x.e + y.e + 64};
}

DiyFp normalized(DiyFp x) {
    while ((x.f >> 63u) == 0) {
        x.f <<= 1u;
        --x.e;
    }
    return x;
}

// 10^k as a normalized f * 2^e, for every eighth k; a float's double needs
// only these. They are the 64-bit roundings of the powers of ten, as
// nlohmann-json lists them (MIT licence, LICENSES/nlohmann-json-MIT.txt);
// the test's sweep over every float exponent uses each of them.
struct CachedPower {
    std::uint64_t f;
    int e;
    int k;
};
constexpr int firstCachedK = -36;
constexpr std::array<CachedPower, 13> cachedPowers{{
    {0xAA242499697392D3, -183, -36},
    {0xFD87B5F28300CA0E, -157, -28},
    {0xBCE5086492111AEB, -130, -20},
    {0x8CBCCC096F5088CC, -103, -12},
    {0xD1B71758E219652C, -77, -4},
    {0x9C40000000000000, -50, 4},
    {0xE8D4A51000000000, -24, 12},
    {0xAD78EBC5AC620000, 3, 20},
    {0x813F3978F8940984, 30, 28},
    {0xC097CE7BC90715B3, 56, 36},
    {0x8F7E32CE7BEA5C70, 83, 44},
    {0xD5D238A4ABE98068, 109, 52},
    {0x9F4F2726179A2245, 136, 60},
}};

// The cached power that brings a number of binary exponent e to an
// exponent between -60 and -32.
const CachedPower& cachedPowerFor(int e) {
    const int f = -60 - e - 1;
    const int k = (f * 78913) / (1 << 18) + static_cast<int>(f > 0);
    const int index = (k - firstCachedK + 7) / 8;
    return cachedPowers[static_cast<std::size_t>(index)];
}

struct Digits {
    std::array<char, 24> text{};
    int count = 0;
    int exponent = 0;  // the value is text * 10^exponent
};

// Brings the last digit down towards w while that stays inside the interval.
void roundTowards(Digits& digits, std::uint64_t distance, std::uint64_t delta, std::uint64_t rest,
                  std::uint64_t tenK) {
    while (rest < distance && delta - rest >= tenK &&
           (rest + tenK < distance || distance - rest > rest + tenK - distance)) {
        --digits.text[static_cast<std::size_t>(digits.count - 1)];
        rest += tenK;
    }
}

// The digits of the upper end of the narrowed interval, as few as still
// leave the number inside it.
void generateDigits(Digits& digits, const DiyFp& low, const DiyFp& w, const DiyFp& high) {
    std::uint64_t delta = high.f - low.f;
    std::uint64_t distance = high.f - w.f;
    const int shift = -high.e;
    const std::uint64_t one = std::uint64_t{1} << shift;
    auto integral = static_cast<std::uint32_t>(high.f >> shift);
    std::uint64_t fraction = high.f & (one - 1);
    std::uint32_t power = 1;
    int n = 1;
    while (n < 10 && integral >= power * 10) {
        power *= 10;
        ++n;
    }
    for (; n > 0; power /= 10) {
        digits.text[static_cast<std::size_t>(digits.count++)] =
            static_cast<char>('0' + integral / power);
        integral %= power;
        --n;
        const std::uint64_t rest = (std::uint64_t{integral} << shift) + fraction;
        if (rest <= delta) {
            digits.exponent += n;
            roundTowards(digits, distance, delta, rest, std::uint64_t{power} << shift);
            return;
        }
    }
    int m = 0;
    do {
        fraction *= 10;
        digits.text[static_cast<std::size_t>(digits.count++)] =
            static_cast<char>('0' + (fraction >> shift));
        fraction &= one - 1;
        ++m;
        delta *= 10;
        distance *= 10;
    } while (fraction > delta);
    digits.exponent -= m;
    roundTowards(digits, distance, delta, fraction, one);
}

// value positive and finite, from a float.
Digits grisuDigits(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint64_t hiddenBit = std::uint64_t{1} << 52u;
    const auto biased = static_cast<int>(bits >> 52u);
    const std::uint64_t fraction = bits & (hiddenBit - 1);
    const DiyFp v =
        biased == 0 ? DiyFp{fraction, -1074} : DiyFp{fraction + hiddenBit, biased - 1075};
    const bool lowerIsCloser = fraction == 0 && biased > 1;
    const DiyFp plus = normalized({2 * v.f + 1, v.e - 1});
    DiyFp minus = lowerIsCloser ? DiyFp{4 * v.f - 1, v.e - 2} : DiyFp{2 * v.f - 1, v.e - 1};
    minus = {minus.f << (minus.e - plus.e), plus.e};

    const CachedPower& cached = cachedPowerFor(plus.e);
    const DiyFp power{cached.f, cached.e};
    const DiyFp w = multiply(normalized(v), power);
    DiyFp low = multiply(minus, power);
    DiyFp high = multiply(plus, power);
    ++low.f;
    --high.f;
    Digits digits;
    digits.exponent = -cached.k;
    generateDigits(digits, low, w, high);
    return digits;
}

}  // namespace

std::string jsonNumberText(float value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    std::string text = std::signbit(value) ? "-" : "";
    if (value == 0.0f) {
        return text + "0.0";
    }
    const Digits shortest = grisuDigits(shortestAsDouble(std::fabs(value)));
    const std::string_view digits(shortest.text.data(), static_cast<std::size_t>(shortest.count));
    // The decimal point comes after this many digits.
    const int point = shortest.count + shortest.exponent;
    constexpr int mostPlainDigits = 15;
    if (shortest.count <= point && point <= mostPlainDigits) {
        text += digits;
        text.append(static_cast<std::size_t>(point - shortest.count), '0');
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
    const int exponent = point - 1;
    text += exponent < 0 ? "e-" : "e+";
    const std::string exponentDigits =
        decimalDigits(static_cast<std::uint64_t>(std::abs(exponent)));
    if (exponentDigits.size() < 2) {
        text += '0';
    }
    return text + exponentDigits;
}

}  // namespace lumepath
