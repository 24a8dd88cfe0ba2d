// Fixed-point figure texts, rounded on the exact binary value of the double
// as printf's %.*f rounds it (an exact half to the even digit), but without
// printf, which would bring the whole of the C library's formatting, long
// double arithmetic included, into the browser's program.
#include "numbers/fixed_text.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/decimal_digits.h"
#include "numbers/exact_decimal.h"

namespace lumepath {

namespace {

// The value in units of the last decimal, rounded, as its digits (at least
// `decimals` of them), when 64 bits hold it exactly: the page's coordinates
// and nearly every figure of the report. A double is m * 2^-s; m * 10^decimals
// below 2^64 leaves the rounding to a shift and its remainder, and a whole
// number (s <= 0) that 64 bits hold needs no rounding. Otherwise there is no
// result and the exact expansion decides.
std::optional<std::string> roundedUnitsFast(double magnitude, int decimals) {
    int binaryExponent = 0;
    const double fraction = std::frexp(magnitude, &binaryExponent);
    constexpr int mantissaBits = 53;
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, mantissaBits));
    int shift = mantissaBits - binaryExponent;
    if (mantissa == 0) {
        return std::string(static_cast<std::size_t>(decimals), '0');
    }
    const int zeroBits = std::countr_zero(mantissa);
    mantissa >>= zeroBits;
    shift -= zeroBits;
    std::uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i) {
        scale *= 10;
    }
    constexpr int wordBits = 64;
    if (decimals > 19 || shift >= wordBits ||
        std::bit_width(mantissa) + std::bit_width(scale) > wordBits) {
        return std::nullopt;
    }
    if (shift <= 0) {
        // A whole number: its digits, then zeros for the decimals.
        if (std::bit_width(mantissa) - shift > wordBits) {
            return std::nullopt;
        }
        return decimalDigits(mantissa << -shift) +
               std::string(static_cast<std::size_t>(decimals), '0');
    }
    const std::uint64_t scaled = mantissa * scale;
    std::uint64_t units = scaled >> shift;
    const std::uint64_t remainder = scaled & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (remainder > half || (remainder == half && units % 2 != 0)) {
        ++units;
    }
    std::string digits = decimalDigits(units);
    if (digits.size() < static_cast<std::size_t>(decimals)) {
        digits.insert(0, static_cast<std::size_t>(decimals) - digits.size(), '0');
    }
    return digits;
}

// The exact expansion's digits up to the last decimal, rounded.
std::string roundedUnitsExact(double magnitude, int decimals) {
    const ExactDecimal exact = exactDecimal(magnitude);
    const auto kept = static_cast<std::size_t>(exact.integerDigitCount + decimals);
    ExactDecimal rounded{exact.digits.substr(0, kept), exact.integerDigitCount};
    rounded.digits.resize(kept, '0');
    if (roundsUpToEven(exact.digits, kept)) {
        addLastDigitUnit(rounded);
    }
    return rounded.digits;
}

std::string notFiniteText(double value) {
    const char* sign = std::signbit(value) ? "-" : "";
    return std::string(sign) + (std::isnan(value) ? "nan" : "inf");
}

}  // namespace

std::string fixedText(double value, int decimals) {
    if (!std::isfinite(value)) {
        return notFiniteText(value);
    }
    const double magnitude = std::fabs(value);
    std::optional<std::string> fast = roundedUnitsFast(magnitude, decimals);
    const std::string digits = fast ? std::move(*fast) : roundedUnitsExact(magnitude, decimals);
    const std::size_t integerDigits = digits.size() - static_cast<std::size_t>(decimals);
    std::string text = integerDigits == 0 ? "0" : digits.substr(0, integerDigits);
    if (decimals > 0) {
        text += '.';
        text += digits.substr(integerDigits);
    }
    // A negative value that rounds to zero is shown as zero, without its minus.
    if (std::signbit(value) && digits.find_first_not_of('0') != std::string::npos) {
        text.insert(text.begin(), '-');
    }
    return text;
}

std::string trimmedText(double value, int decimals) {
    std::string text = fixedText(value, decimals);
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text;
}

std::string millimetres(double value, int decimals) {
    return fixedText(value, decimals) + " mm";
}

std::string degreesText(double value, int decimals) {
    return fixedText(value, decimals) + "°";
}

std::string percentText(double fraction) {
    return fixedText(100.0 * fraction, 1) + " %";
}

}  // namespace lumepath
