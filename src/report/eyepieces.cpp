// Eyepiece figures from the main screen's aperture and field.
#include "report/eyepieces.h"

#include <algorithm>
#include <cmath>

namespace lumepath::report {

// The magnification comes first because the exit pupil and the apparent-field estimate divide by
// it: a 500 mm objective with a 25 mm eyepiece gives 20, and 100 mm of aperture in use leaves a 5
// mm pupil. The true field starts as the main screen's, and a given apparent field can only narrow
// it.
EyepieceFigures eyepieceFigures(const Design& design, const ScreenFigures& screen,
                                const EyepieceChoice& eyepiece) {
    EyepieceFigures figures;
    figures.eyepiece = eyepiece;
    figures.magnification =
        storedFigure(figureQuotient(design.objectiveFocalLength, eyepiece.focalLengthMm));
    figures.exitPupilMm = storedFigure(figureQuotient(screen.apertureInUse, figures.magnification));
    figures.trueFieldFromStopDeg = screen.derived.fieldOfView;
    figures.trueFieldDeg = figures.trueFieldFromStopDeg;
    if (eyepiece.apparentFieldDeg) {
        const double apparentDeg = *eyepiece.apparentFieldDeg;
        figures.trueFieldFromApparentDeg =
            storedFigure(figureQuotient(apparentDeg, figures.magnification));
        const double halfAngle = apparentDeg / 2.0 * programPi / 180.0;
        // Half of a 50 degree apparent field is 25 degrees, so a 25 mm eyepiece needs 2 x 25 x tan
        // 25 = 23.3 mm.
        figures.neededFieldStopMm =
            storedFigure(eyepiece.focalLengthMm * std::tan(halfAngle) * 2.0);
        figures.trueFieldDeg = std::min(figures.trueFieldDeg, *figures.trueFieldFromApparentDeg);
    }
    return figures;
}

}  // namespace lumepath::report
