// The exit pupil as the eye sees it: the lit region of the objective for a
// field point, scaled by 1 / M, shaded by what the reflections keep in each
// part of it.
#pragma once

#include <optional>
#include <vector>

#include "report/model/eyepieces.h"
#include "report/model/glass.h"
#include "report/model/illumination.h"
#include "report/model/reflection.h"

namespace lumepath::report {

// One square cell of the pupil whose centre lies in the lit region: its
// centre in mm from the pupil's centre in the objective's own frame, as the
// eye sees it looking back along the axis (y towards the first fold's +y
// side, x to its right), whatever the field point's direction, and the
// share of its light the reflections keep there.
struct PupilCell {
    float xMm = 0.0f;
    float yMm = 0.0f;
    float kept = 1.0f;
};

struct PupilShading {
    float cellMm = 0.0f;  // the side of each cell
    std::vector<PupilCell> cells;
    float alongMm = 0.0f;   // the pupil's extent along the field point's direction
    float acrossMm = 0.0f;  // and across it
};

// The pupil for the field point heightMm from the axis in `direction`, the
// objective scaled by `scale` (1 / M, or 1 for the objective itself), on a
// grid of `cellsAcross` cells over its longer extent. Empty where the point
// is dark.
PupilShading pupilShading(const BeamGeometry& beam, PrismKind kind, double index, double heightMm,
                          const FieldDirection& direction, double scale, int cellsAcross);

struct ExitPupilFigures {
    // The first eyepiece's; none without one, when the pupils are the lit
    // parts of the objective itself.
    std::optional<float> magnification;
    std::optional<float> eyepieceFocalLengthMm;
    PupilShading onAxis;
    PupilShading edge;  // at the edge of the field stop, where round it the most leaks
    float edgeDirectionDeg = 0.0f;
};

// edgeDirectionDeg: where round the stop's edge the reflections keep least,
// as the reflection figures found it.
ExitPupilFigures exitPupilFigures(const Design& design, const GlassFigures& glass,
                                  const std::vector<EyepieceFigures>& eyepieces,
                                  double edgeDirectionDeg);

}  // namespace lumepath::report
