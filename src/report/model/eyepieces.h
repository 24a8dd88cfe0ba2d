// What the design gives with a given eyepiece: magnification, exit pupil,
// true field, and the field stop the eyepiece's apparent field would need.
#pragma once

#include <optional>
#include <vector>

#include "report/model/glass.h"
#include "report/model/program_adapter.h"

namespace lumepath::report {

struct EyepieceChoice {
    float focalLengthMm = 0.0f;
    std::optional<float> apparentFieldDeg;
};

// The apparent field and the field stop are tied by the linear rule that
// eyepiece makers state their field stops by: true field = apparent / M,
// and the stop an apparent field needs is fe times that field in radians.
struct EyepieceFigures {
    EyepieceChoice eyepiece;
    float magnification = 0.0f;
    float exitPupilMm = 0.0f;           // the glass's aperture in use over the magnification
    float trueFieldFromStopDeg = 0.0f;  // the main screen's FOV
    std::optional<float> trueFieldFromApparentDeg;
    std::optional<float> neededFieldStopMm;
    float trueFieldDeg = 0.0f;  // the smaller of the two: what the eye sees
};

EyepieceFigures eyepieceFigures(const Design& design, const ScreenFigures& screen,
                                const GlassFigures& glass, const EyepieceChoice& eyepiece);

}  // namespace lumepath::report
