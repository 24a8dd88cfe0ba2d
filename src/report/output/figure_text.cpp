// Figure texts in the main screen's own number fields and words.
#include "report/output/figure_text.h"

namespace lumepath::report {

std::string screenLength(float value) {
    return fieldText(value, ScreenField::Length) + " mm";
}

namespace {

// The mark follows the unit, so a limited aperture's text is two characters longer than an
// unlimited one's; besideMark makes up that difference for unmarked rows.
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

std::string screenEffective(const CatalogueFit& fit) {
    return effectiveText(fit.apertureInUse, fit.apertureLimited);
}

// Gives an empty string when there is nothing to warn of; a pupil exactly as wide as the limit
// counts as fitting, since the comparison is strict.
std::string widerThanEyeText(const EyepieceFigures& eyepiece) {
    return eyepiece.exitPupilMm > darkAdaptedEyePupilMm
               ? "wider than a dark-adapted eye's " + trimmedText(darkAdaptedEyePupilMm, 1) +
                     " mm: light is lost at the eye"
               : "";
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
    // Reached only by a value that matches no case; without a default, compilers can warn when a
    // new enumerator is left out above.
    return "";
}

std::string litFieldText(const LitField& field) {
    // Tested first, so the diameters of a level that is not reached never get into the text.
    if (!field.reached) {
        return "none";
    }
    return millimetres(field.diameterMm, 2) + " (" + degreesText(field.diameterDeg, 2) + ")";
}

std::string besideMark(const std::string& text) {
    // "62.3 mm" grows from 7 to 9 characters, the length of "62.3 mm !".
    return text + "  ";
}

}  // namespace lumepath::report
