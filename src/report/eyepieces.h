// What the design gives with a given eyepiece: magnification, exit pupil,
// true field, and the field stop the eyepiece's apparent field would need.
#pragma once

#include <optional>
#include <vector>

#include "report/program_adapter.h"

namespace lumepath::report {

struct EyepieceChoice {
    float focalLengthMm = 0.0f;
    std::optional<float> apparentFieldDeg;
};

struct EyepieceFigures {
    EyepieceChoice eyepiece;
    float magnification = 0.0f;
    float exitPupilMm = 0.0f;           // the aperture in use over the magnification
    float trueFieldFromStopDeg = 0.0f;  // the main screen's FOV
    std::optional<float> trueFieldFromApparentDeg;
    std::optional<float> neededFieldStopMm;
    float trueFieldDeg = 0.0f;  // the smaller of the two: what the eye sees
};

EyepieceFigures eyepieceFigures(const Design& design, const ScreenFigures& screen,
                                const EyepieceChoice& eyepiece);

}  // namespace lumepath::report
