// The texts of figures that the terminal report and the page both show, so
// that the two say the same thing in the same words. The plain fixed-point
// texts come with them from the model.
#pragma once

#include <string>

#include "numbers/fixed_text.h"
#include "report/model/catalogue_survey.h"
#include "report/model/eyepieces.h"
#include "report/model/glass.h"
#include "report/model/illumination.h"
#include "report/model/program_adapter.h"

namespace lumepath::report {

// A length the main screen shows, in its own number field: "62.3 mm".
std::string screenLength(float value);

// The panel's "eff": the effective aperture with "!" when the front face
// limits, the objective diameter otherwise. The glass's is the same field
// for the report's chosen glass.
std::string screenEffective(const ScreenFigures& screen);
std::string screenEffective(const GlassFigures& glass);
std::string screenEffective(const CatalogueFit& fit);

// The widest pupil a dark-adapted eye opens to; light of an exit pupil
// wider than it falls on the iris.
inline constexpr float darkAdaptedEyePupilMm = 7.0f;

// "wider than a dark-adapted eye's 7 mm: light is lost at the eye" for an
// eyepiece whose exit pupil is, else empty.
std::string widerThanEyeText(const EyepieceFigures& eyepiece);

// "Prism to obj." or "Diag. to obj.", as the panel labels it.
std::string objectiveLabel(const Design& design);

// "total", "not total" or "mirror".
std::string reflectionWord(Reflection reflection);

// "27.06 mm (4.43°)"
std::string litFieldText(const LitField& field);

// A figure in a column where another row may carry the "!" of a limited
// aperture: two blanks in its place keep the digits of the column aligned.
std::string besideMark(const std::string& text);

// The "!" of a limited aperture sticks out to the right of the column.
template <typename Figures>
std::string effectiveInColumn(const Figures& figures) {
    const std::string text = screenEffective(figures);
    return figures.apertureLimited ? text : besideMark(text);
}

}  // namespace lumepath::report
