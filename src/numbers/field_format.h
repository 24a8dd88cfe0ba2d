// Fixed-point fields for the numbers of the main screen: right-aligned in a
// template of digit positions, rounded half away from zero, and marked with
// "%" when the value does not fit.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace lumepath {

// Digit positions either side of the one decimal point; the field is
// digitsBefore + 1 + digitsAfter characters wide.
struct NumericTemplate {
    int digitsBefore;
    int digitsAfter;
};

// Reads a template written as it appears on screen, such as "####.#", so that
// a constant shows its layout. Anything but digit marks around a single point
// stops the build.
consteval NumericTemplate numericTemplate(std::string_view text) {
    NumericTemplate result{0, 0};
    bool pastPoint = false;
    for (const char mark : text) {
        if (mark == '#') {
            ++(pastPoint ? result.digitsAfter : result.digitsBefore);
        } else if (mark == '.' && !pastPoint) {
            pastPoint = true;
        } else {
            throw std::invalid_argument("a numeric template holds only '#' and one '.'");
        }
    }
    if (!pastPoint || result.digitsBefore == 0) {
        throw std::invalid_argument("a numeric template needs digits before its point");
    }
    return result;
}

// Design values and the objective distance.
inline constexpr NumericTemplate lengthField = numericTemplate("####.#");
// The effective aperture.
inline constexpr NumericTemplate effectiveApertureField = numericTemplate("###.#");
// The focal ratio and the field of view in degrees.
inline constexpr NumericTemplate twoDecimalField = numericTemplate("##.##");

// The exact characters of value in the field: its full width when the value
// fits, wider (starting with "%") when it does not. Any finite value gives a
// text; there is no failure.
std::string formatField(float value, NumericTemplate fieldTemplate);

}  // namespace lumepath
