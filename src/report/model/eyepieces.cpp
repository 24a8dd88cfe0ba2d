// Eyepiece figures: the field from the main screen, the aperture from the
// glass the report was asked for.
#include "report/model/eyepieces.h"

#include <algorithm>

namespace lumepath::report {

// Works out one eyepiece's figures in order of dependence: the magnification is stored first,
// because the exit pupil and the field from the apparent angle both divide by it.
EyepieceFigures eyepieceFigures(const Design& design, const ScreenFigures& screen,
                                const GlassFigures& glass, const EyepieceChoice& eyepiece) {
    EyepieceFigures figures;
    figures.eyepiece = eyepiece;
    figures.magnification =
        storedFigure(figureQuotient(design.objectiveFocalLength, eyepiece.focalLengthMm));
    figures.exitPupilMm = storedFigure(figureQuotient(glass.apertureInUse, figures.magnification));
    figures.trueFieldFromStopDeg = screen.derived.fieldOfView;
    figures.trueFieldDeg = figures.trueFieldFromStopDeg;
    if (eyepiece.apparentFieldDeg) {
        const double apparentDeg = *eyepiece.apparentFieldDeg;
        figures.trueFieldFromApparentDeg =
            storedFigure(figureQuotient(apparentDeg, figures.magnification));
        // Degrees become radians here: 25 mm and 50° need a stop of about 21.8 mm.
        figures.neededFieldStopMm =
            storedFigure(eyepiece.focalLengthMm * apparentDeg * programPi / 180.0);
        // The narrower field wins: 1.3° from the stop and 50° / 48 = 1.04° leave 1.04°.
        figures.trueFieldDeg = std::min(figures.trueFieldDeg, *figures.trueFieldFromApparentDeg);
    }
    return figures;
}

}  // namespace lumepath::report
