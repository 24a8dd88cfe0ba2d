// The optical quantities derived from a design on every full redraw: first
// what the text panel shows, then the angular sizes of the end-on view that
// the diagram draws.
#pragma once

#include <cstdint>

#include "core/design.h"

namespace lumepath {

// The program's own pi, one unit in the last place above the float nearest
// to the true value. The fields of view on screen depend on it, so it is not
// the library's constant; any other angle shown beside them uses it too.
inline constexpr float programPi = 3.141593f;

// Which of the two views of the light path the end-on view and the diagram
// show: the beam to the centre of the field stop, or to its upper edge.
inline constexpr std::int16_t axialView = 1;
inline constexpr std::int16_t fieldEdgeView = -1;

// The glass lengthens the path to the focus, and shortens a distance through
// it to its air-equivalent length, by this fraction of the glass path.
inline constexpr float glassPathFraction = 0.333f;

// Lengths in millimetres, angles in radians, circle sizes and offsets in
// pixels. The record keeps the values of the last redraw until the next one
// overwrites them.
struct DerivedQuantities {
    // Shown on the panel or read by the diagram and the stop-distance limit.
    float fieldOfView = 0.0f;  // degrees
    float focalRatio = 0.0f;
    float focusPathLength = 0.0f;    // folded axis from the objective to the focus
    float objectiveDistance = 0.0f;  // objective to the prism's front face (mirror: its centre)

    // The field stop's distance to the front face, as measured and as its
    // air-equivalent length once the glass path is discounted.
    float frontFaceDistance = 0.0f;
    float reducedFrontDistance = 0.0f;

    // Where the ray from the objective's centre to the edge of the field stop
    // crosses the rear and front planes, and the angles these heights make
    // seen from the edge of the field.
    float rearChiefHeight = 0.0f;
    float rearOffsetAngle = 0.0f;
    float frontChiefHeight = 0.0f;
    float frontOffsetAngle = 0.0f;

    // Half-angles seen from the centre of the field stop.
    float rearApertureAngle = 0.0f;
    float frontApertureAngle = 0.0f;
    float coneAngle = 0.0f;  // the objective's light cone

    float effectiveAperture = 0.0f;  // what the front aperture leaves of the objective

    // The end-on view: every angle drawn to one scale, the largest at 100 px.
    float largestAngle = 0.0f;
    float circleScale = 0.0f;  // 1 / radian
    float rearCircleRadius = 0.0f;
    float frontCircleRadius = 0.0f;
    float coneCircleRadius = 0.0f;
    float rearCircleOffset = 0.0f;
    float frontCircleOffset = 0.0f;
};

// Fills fieldOfView through effectiveAperture from the design. An arithmetic
// fault raises ProgramFailure at the step where it arises; the quantities of
// the later steps then keep their previous values. Another fraction of the
// glass path puts a glass of another index in the program's place.
void computeOpticalQuantities(const Design& design, DerivedQuantities& derived,
                              float glassPathFraction = lumepath::glassPathFraction);

// True when the front aperture (or the diagonal) is narrower than the
// objective's axial cone, so that effectiveAperture rather than the full
// objective diameter is the aperture in use.
bool apertureLimited(const DerivedQuantities& derived);

// Fills largestAngle through frontCircleOffset from the angles that
// computeOpticalQuantities left in the record. The offsets are only non-zero
// in the field-edge view (raysShown negative).
void computeEndOnView(DerivedQuantities& derived, std::int16_t raysShown);

}  // namespace lumepath
