// Fixed-point figure texts through the C library's formatting.
#include "report/model/fixed_text.h"

#include <array>
#include <cstdio>

namespace lumepath::report {

std::string fixedText(double value, int decimals) {
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
    std::string text(buffer.data());
    if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-') {
        text.erase(0, 1);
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
