#include "numbers/exact_decimal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace lumepath {

ExactDecimal exactDecimal(float magnitude) {
    // magnitude = m x 2^(exponent - 24) with m below 2^24: every binary place
    // after the point is one decimal place, so printf given that many
    // decimals has nothing left to round. A float has at most 149 places
    // (2^-149) and 39 digits before the point.
    int exponent = 0;
    std::frexp(magnitude, &exponent);
    const int decimals = std::clamp(24 - exponent, 0, 149);
    std::array<char, 192> text{};
    const int length =
        std::snprintf(text.data(), text.size(), "%.*f", decimals, static_cast<double>(magnitude));
    const std::string_view written(text.data(), static_cast<std::size_t>(length));
    // The point is whatever the locale writes between the two runs of digits.
    const std::size_t integerEnd =
        std::min(written.find_first_not_of("0123456789"), written.size());
    const std::string_view integer =
        written.substr(0, integerEnd) == "0" ? std::string_view() : written.substr(0, integerEnd);
    ExactDecimal exact;
    exact.digits = integer;
    if (integerEnd < written.size()) {
        exact.digits += written.substr(integerEnd + 1);
    }
    exact.integerDigitCount = static_cast<int>(integer.size());
    return exact;
}

std::string roundedHalfUp(std::string_view digits, std::size_t count) {
    std::string kept(digits.substr(0, std::min(count, digits.size())));
    kept.resize(count, '0');
    if (count >= digits.size() || digits[count] < '5') {
        return kept;
    }
    std::size_t position = count;
    while (position > 0 && kept[position - 1] == '9') {
        kept[--position] = '0';
    }
    if (position > 0) {
        ++kept[position - 1];
    } else {
        kept.insert(kept.begin(), '1');
    }
    return kept;
}

SignificantDigits significantDigits(float magnitude, int count) {
    const ExactDecimal exact = exactDecimal(magnitude);
    const std::size_t first = exact.digits.find_first_not_of('0');
    SignificantDigits significant;
    significant.leadingPower = exact.integerDigitCount - 1 - static_cast<int>(first);
    significant.digits = roundedHalfUp(std::string_view(exact.digits).substr(first),
                                       static_cast<std::size_t>(count));
    if (significant.digits.size() > static_cast<std::size_t>(count)) {
        // A carry: 9.996 to three digits is 10.0, whose last digit is a 0.
        significant.digits.pop_back();
        ++significant.leadingPower;
    }
    return significant;
}

}  // namespace lumepath
