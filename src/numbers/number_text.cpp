// The text of numbers in a design file, both ways: seven significant digits
// rounded at the eighth for writing, and a reading that takes the leading
// decimal number of an item and rounds it once to its stored type.
#include "numbers/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "numbers/exact_decimal.h"

namespace lumepath {
namespace {

constexpr int significantDigitCount = 7;
constexpr int mostPlacesBeforePoint = 7;
constexpr int mostPlacesAfterPoint = 7;

// A non-zero magnitude rounded to seven significant digits, trailing zeros
// dropped: digits "346" with leading power 1 is 34.6. Rounded on the exact
// expansion, the eighth digit alone decides: later digits never make a 4
// round up.
SignificantDigits keepSignificantDigits(float magnitude) {
    SignificantDigits kept = significantDigits(magnitude, significantDigitCount);
    kept.digits.erase(kept.digits.find_last_not_of('0') + 1);
    return kept;
}

std::string fixedForm(const SignificantDigits& kept, int placesBeforePoint) {
    const int digitCount = static_cast<int>(kept.digits.size());
    if (kept.leadingPower < 0) {
        return "." + std::string(static_cast<std::size_t>(-kept.leadingPower - 1), '0') +
               kept.digits;
    }
    if (digitCount <= placesBeforePoint) {
        return kept.digits +
               std::string(static_cast<std::size_t>(placesBeforePoint - digitCount), '0');
    }
    return kept.digits.substr(0, static_cast<std::size_t>(placesBeforePoint)) + "." +
           kept.digits.substr(static_cast<std::size_t>(placesBeforePoint));
}

std::string exponentForm(const SignificantDigits& kept) {
    std::string text(1, kept.digits[0]);
    if (kept.digits.size() > 1) {
        text += "." + kept.digits.substr(1);
    }
    // At least two digits after the sign, as in E+07 and E-12.
    std::array<char, 16> power{};
    std::snprintf(power.data(), power.size(), "E%+03d", kept.leadingPower);
    return text + power.data();
}

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

// Beyond this, any exponent already puts every item far outside the float
// range, so larger ones are held at it instead of overflowing.
constexpr std::int64_t largestExponent = 1'000'000'000;

}  // namespace

std::optional<std::string> formatNumber(float value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    std::string text = value < 0.0f ? "-" : " ";
    if (value == 0.0f) {
        return text + "0 ";
    }
    const SignificantDigits kept = keepSignificantDigits(std::fabs(value));
    const int digitCount = static_cast<int>(kept.digits.size());
    const int placesBeforePoint = kept.leadingPower >= 0 ? kept.leadingPower + 1 : 0;
    const int placesAfterPoint = kept.leadingPower >= 0
                                     ? std::max(0, digitCount - placesBeforePoint)
                                     : digitCount - kept.leadingPower - 1;
    if (placesBeforePoint <= mostPlacesBeforePoint && placesAfterPoint <= mostPlacesAfterPoint) {
        text += fixedForm(kept, placesBeforePoint);
    } else {
        text += exponentForm(kept);
    }
    return text + " ";
}

std::string formatInteger(std::int64_t value) {
    // The blank flag puts a blank where a positive number has no sign.
    std::array<char, 24> text{};
    const int length =
        std::snprintf(text.data(), text.size(), "% lld ", static_cast<long long>(value));
    return std::string(text.data(), static_cast<std::size_t>(length));
}

DecimalNumber leadingNumber(std::string_view item) {
    std::size_t position = item.find_first_not_of(" \t\n");
    if (position == std::string_view::npos) {
        return {};
    }
    DecimalNumber number;
    if (item[position] == '+' || item[position] == '-') {
        number.negative = item[position] == '-';
        ++position;
    }
    while (position < item.size() && isDigit(item[position])) {
        number.digits += item[position++];
    }
    std::int64_t fractionDigits = 0;
    if (position < item.size() && item[position] == '.') {
        ++position;
        while (position < item.size() && isDigit(item[position])) {
            number.digits += item[position++];
            ++fractionDigits;
        }
    }
    if (number.digits.empty()) {
        return {};
    }
    std::int64_t exponent = 0;
    if (position < item.size() && std::strchr("EeDd", item[position]) != nullptr) {
        std::size_t exponentPosition = position + 1;
        bool negativeExponent = false;
        if (exponentPosition < item.size() &&
            (item[exponentPosition] == '+' || item[exponentPosition] == '-')) {
            negativeExponent = item[exponentPosition] == '-';
            ++exponentPosition;
        }
        while (exponentPosition < item.size() && isDigit(item[exponentPosition])) {
            exponent = std::min(exponent * 10 + (item[exponentPosition] - '0'), largestExponent);
            ++exponentPosition;
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    number.exponent = exponent - fractionDigits;
    return number;
}

std::optional<float> toSingle(const DecimalNumber& number) {
    if (number.digits.empty()) {
        return 0.0f;
    }
    // Digits and a power of ten, without a point, read alike in every locale;
    // strtof rounds the exact decimal once, however many digits it has.
    std::string text = number.digits;
    std::array<char, 24> power{};
    std::snprintf(power.data(), power.size(), "e%lld", static_cast<long long>(number.exponent));
    text += power.data();
    const float magnitude = std::strtof(text.c_str(), nullptr);
    if (!std::isfinite(magnitude)) {
        return std::nullopt;
    }
    return number.negative ? -magnitude : magnitude;
}

std::optional<std::int16_t> toTypeNumber(const DecimalNumber& number) {
    const std::size_t firstNonZero = number.digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos) {
        return 0;
    }
    const std::string_view digits = std::string_view(number.digits).substr(firstNonZero);
    const auto digitCount = static_cast<std::int64_t>(digits.size());
    // value = 0.digits x 10^pointPosition
    const std::int64_t pointPosition = digitCount + number.exponent;
    if (pointPosition > 5) {
        return std::nullopt;  // 100000 or more, kept from the sum below
    }
    std::int64_t whole = 0;
    for (std::int64_t place = 0; place < pointPosition; ++place) {
        whole = whole * 10 + (place < digitCount ? digits[place] - '0' : 0);
    }
    if (pointPosition >= 0 && pointPosition < digitCount) {
        const char firstFractionDigit = digits[pointPosition];
        const bool moreAfterHalf =
            digits.find_first_not_of('0', static_cast<std::size_t>(pointPosition + 1)) !=
            std::string_view::npos;
        if (firstFractionDigit > '5' ||
            (firstFractionDigit == '5' && (moreAfterHalf || whole % 2 == 1))) {
            ++whole;
        }
    }
    const std::int64_t value = number.negative ? -whole : whole;
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(value);
}

}  // namespace lumepath
