// Figure texts. The report's own figures go through the C library's
// fixed-point formatting; the main screen's through its number fields.
#include "report/figure_text.h"

#include <array>
#include <cstdio>

namespace lumepath::report {

// Turns figures into the report's texts, units and marks included. Lengths, angles and percentages
// of the report's own go through fixedText, which fixes the decimals and the sign of zero; lengths
// taken from the main screen go through fieldText instead, so the two kinds can differ in
// decimals. The remaining functions choose a word or label from a design or a result.
std::string fixedText(double value, int decimals) {
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
    std::string text(buffer.data());
    // A small negative value can round to zero and keep its sign: -0.004 at two decimals prints as
    // "-0.00" and becomes "0.00". Any other digit in the text leaves the minus in place.
    if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-') {
        text.erase(0, 1);
    }
    return text;
}

std::string millimetres(double value, int decimals) {
    return fixedText(value, decimals) + " mm";
}

std::string degreesText(double value, int decimals) {
    return fixedText(value, decimals) + "°";
}

// Takes a share of one, not a percentage: 0.5 gives "50.0 %".
std::string percentText(double fraction) {
    return fixedText(100.0 * fraction, 1) + " %";
}

std::string screenLength(float value) {
    return fieldText(value, ScreenField::Length) + " mm";
}

namespace {

std::string effectiveText(float apertureInUse, bool apertureLimited) {
    return fieldText(apertureInUse, ScreenField::EffectiveAperture) +
           (apertureLimited ? " mm !" : " mm");
}

}  // namespace

std::string screenEffective(const ScreenFigures& screen) {
    return effectiveText(screen.apertureInUse, screen.apertureLimited);
}

std::string screenEffective(const GlassFigures& glass) {
    return effectiveText(glass.apertureInUse, glass.apertureLimited);
}

std::string objectiveLabel(const Design& design) {
    return isMirrorDesign(design) ? "Diag. to obj." : "Prism to obj.";
}

std::string reflectionWord(Reflection reflection) {
    switch (reflection) {
        case Reflection::Total:
            return "total";
        case Reflection::PartlyLost:
            return "not total";
        case Reflection::NoGlass:
            return "mirror";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

std::string litFieldText(const LitField& field) {
    // The diameters mean nothing when the level is not reached even on the axis, so they are not
    // printed.
    if (!field.reached) {
        return "none";
    }
    return millimetres(field.diameterMm, 2) + " (" + degreesText(field.diameterDeg, 2) + ")";
}

std::string besideMark(const std::string& text) {
    return text + "  ";
}

}  // namespace lumepath::report
