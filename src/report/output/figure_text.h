// The texts of figures that the terminal report and the page both show, so
// that the two say the same thing in the same words. The plain fixed-point
// texts come with them from the model.
#pragma once

#include <string>

#include "numbers/fixed_text.h"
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

// "Prism to obj." or "Diag. to obj.", as the panel labels it.
std::string objectiveLabel(const Design& design);

// "total", "not total" or "mirror".
std::string reflectionWord(Reflection reflection);

// "27.06 mm (4.43°)"
std::string litFieldText(const LitField& field);

// A figure in a column where another row may carry the "!" of a limited
// aperture: two blanks in its place keep the digits of the column aligned.
std::string besideMark(const std::string& text);

}  // namespace lumepath::report
