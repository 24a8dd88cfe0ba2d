// The text of numbers in a design file, both ways: seven significant digits
// rounded at the eighth for writing, and a reading that takes the leading
// decimal number of an item and rounds it once to its stored type.
#include "numbers/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "core/decimal_digits.h"
#include "core/program_failure.h"
#include "numbers/exact_decimal.h"
#include "numbers/nearest_binary.h"

namespace lumepath {
namespace {

constexpr int significantDigits = 7;
constexpr int mostPlacesBeforePoint = 7;
constexpr int mostPlacesAfterPoint = 7;

// A non-zero magnitude rounded to seven significant digits, trailing zeros
// dropped: digits "346" with exponent 1 is 34.6, the exponent being the
// power of ten of the first digit.
struct KeptDigits {
    std::string digits;
    int exponent = 0;
};

KeptDigits keepSignificantDigits(float magnitude) {
    // The exact expansion makes the eighth digit the true one: nothing
    // before it has been rounded.
    const ExactDecimal exact = exactDecimal(magnitude);
    const std::size_t firstSignificant = exact.digits.find_first_not_of('0');
    int exponent = exact.integerDigitCount - 1 - static_cast<int>(firstSignificant);
    std::string digits = exact.digits.substr(firstSignificant, significantDigits + 1);
    digits.resize(significantDigits + 1, '0');

    // The eighth digit alone decides; later digits never make a 4 round up.
    const bool roundUp = digits[significantDigits] >= '5';
    digits.resize(significantDigits);
    if (roundUp) {
        int position = significantDigits - 1;
        while (position >= 0 && digits[position] == '9') {
            digits[position] = '0';
            --position;
        }
        if (position < 0) {
            digits = "1";
            ++exponent;
        } else {
            ++digits[position];
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    return {digits, exponent};
}

std::string fixedForm(const KeptDigits& kept, int placesBeforePoint) {
    const int digitCount = static_cast<int>(kept.digits.size());
    if (kept.exponent < 0) {
        return "." + std::string(static_cast<std::size_t>(-kept.exponent - 1), '0') + kept.digits;
    }
    if (digitCount <= placesBeforePoint) {
        return kept.digits +
               std::string(static_cast<std::size_t>(placesBeforePoint - digitCount), '0');
    }
    return kept.digits.substr(0, static_cast<std::size_t>(placesBeforePoint)) + "." +
           kept.digits.substr(static_cast<std::size_t>(placesBeforePoint));
}

std::string exponentForm(const KeptDigits& kept) {
    std::string text(1, kept.digits[0]);
    if (kept.digits.size() > 1) {
        text += "." + kept.digits.substr(1);
    }
    // At least two digits after the sign, as in E+07 and E-12.
    const std::string power = decimalDigits(static_cast<std::uint64_t>(std::abs(kept.exponent)));
    text += kept.exponent < 0 ? "E-" : "E+";
    if (power.size() < 2) {
        text += '0';
    }
    return text + power;
}

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

// Beyond this, any exponent already puts every item far outside the float
// range, so larger ones are held at it instead of overflowing.
constexpr std::int64_t largestExponent = 1'000'000'000;

}  // namespace

std::string formatNumber(float value) {
    if (!std::isfinite(value)) {
        throw ProgramFailure(FailureReason::ResultOutOfRange, "a value that is not a number");
    }
    std::string text = value < 0.0f ? "-" : " ";
    if (value == 0.0f) {
        return text + "0 ";
    }
    const KeptDigits kept = keepSignificantDigits(std::fabs(value));
    const int digitCount = static_cast<int>(kept.digits.size());
    const int placesBeforePoint = kept.exponent >= 0 ? kept.exponent + 1 : 0;
    const int placesAfterPoint = kept.exponent >= 0 ? std::max(0, digitCount - placesBeforePoint)
                                                    : digitCount - kept.exponent - 1;
    if (placesBeforePoint <= mostPlacesBeforePoint && placesAfterPoint <= mostPlacesAfterPoint) {
        text += fixedForm(kept, placesBeforePoint);
    } else {
        text += exponentForm(kept);
    }
    return text + " ";
}

std::string formatInteger(std::int64_t value) {
    // Unsigned negation keeps the most negative value from overflowing.
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return (value < 0 ? "-" : " ") + decimalDigits(magnitude) + " ";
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

float toSingle(const DecimalNumber& number) {
    if (number.digits.empty()) {
        return 0.0f;
    }
    const float magnitude = nearestSingle(number.digits, number.exponent);
    const float value = number.negative ? -magnitude : magnitude;
    // A number read, unlike a formula's result, is the file's or the user's
    // own figure: one past the float range is a number out of range.
    if (!std::isfinite(value)) {
        throw ProgramFailure(FailureReason::NumberOutOfRange, "a number past the float range");
    }
    return value;
}

std::int16_t toTypeNumber(const DecimalNumber& number) {
    const std::size_t firstNonZero = number.digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos) {
        return 0;
    }
    const std::string_view digits = std::string_view(number.digits).substr(firstNonZero);
    const auto digitCount = static_cast<std::int64_t>(digits.size());
    // value = 0.digits x 10^pointPosition
    const std::int64_t pointPosition = digitCount + number.exponent;
    if (pointPosition > 5) {
        throw ProgramFailure(FailureReason::NumberOutOfRange, "a type number of 100000 or more");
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
        throw ProgramFailure(FailureReason::NumberOutOfRange, "a type number past 16 bits");
    }
    return static_cast<std::int16_t>(value);
}

}  // namespace lumepath
