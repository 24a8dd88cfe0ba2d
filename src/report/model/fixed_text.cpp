// Fixed-point figure texts, rounded on the exact binary value of the double
// as printf's %.*f rounds it (an exact half to the even digit), but without
// printf, which would bring the whole of the C library's formatting, long
// double arithmetic included, into the browser's program.
#include "report/model/fixed_text.h"

#include <cmath>
#include <cstddef>

#include "core/exact_decimal.h"

namespace lumepath::report {

namespace {

// Whether the digits from `kept` on are more than half a unit of the digit
// before them; exactly half rounds to an even digit.
bool roundsUp(const std::string& digits, std::size_t kept) {
    if (kept >= digits.size() || digits[kept] < '5') {
        return false;
    }
    if (digits[kept] > '5' || digits.find_first_not_of('0', kept + 1) != std::string::npos) {
        return true;
    }
    const char lastKept = kept == 0 ? '0' : digits[kept - 1];
    return (lastKept - '0') % 2 != 0;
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
    const ExactDecimal exact = exactDecimal(std::fabs(value));
    const auto kept = static_cast<std::size_t>(exact.integerDigitCount + decimals);
    std::string digits = exact.digits.substr(0, kept);
    digits.resize(kept, '0');
    if (roundsUp(exact.digits, kept)) {
        std::size_t position = kept;
        while (position > 0 && digits[position - 1] == '9') {
            digits[--position] = '0';
        }
        if (position > 0) {
            ++digits[position - 1];
        } else {
            digits.insert(digits.begin(), '1');
        }
    }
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

}  // namespace lumepath::report
