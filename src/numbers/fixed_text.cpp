// Fixed-point figure texts: printf's %.*f, which rounds the exact binary
// value of the double, an exact half to the even digit.
#include "numbers/fixed_text.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace lumepath {

std::string fixedText(double value, int decimals) {
    // Nearly every figure fits the buffer; the largest double to 17 decimals
    // takes 328 characters.
    std::array<char, 64> buffer{};
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
    std::string text;
    if (static_cast<std::size_t>(length) < buffer.size()) {
        text.assign(buffer.data(), static_cast<std::size_t>(length));
    } else {
        text.resize(static_cast<std::size_t>(length));
        std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, value);
    }
    // A negative value that rounds to zero is shown as zero, without its minus.
    if (std::isfinite(value) && text.front() == '-' &&
        text.find_first_of("123456789") == std::string::npos) {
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

}  // namespace lumepath
