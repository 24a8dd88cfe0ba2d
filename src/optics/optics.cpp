// The formulas behind the panel's derived values and the end-on view. Each
// one reads the stored floats, works in double and is stored as a float once;
// every later formula reads that rounded value, which is what makes the
// results match the screen to the last digit.
#include "optics/optics.h"

#include <algorithm>
#include <cmath>

#include "core/single_precision.h"

namespace lumepath {

namespace {

constexpr float degreesPerTurn = 360.0f;
constexpr float largestCircleRadiusPx = 100.0f;

}  // namespace

void computeOpticalQuantities(const Design& design, DerivedQuantities& derived,
                              float glassPathFraction) {
    // Widened once here; every formula below then runs in double.
    const double diameter = design.objectiveDiameter;
    const double focalLength = design.objectiveFocalLength;
    const double frontAperture = design.frontAperture;
    const double rearAperture = design.rearAperture;
    const double glassPath = design.prismThickness;
    const double fieldStop = design.fieldStopDiameter;
    const double stopDistance = design.stopDistance;
    const double glassShortening = glassPathFraction * glassPath;

    derived.fieldOfView = storeSingle(checkedQuotient(
        std::atan(checkedQuotient(fieldStop, 2.0f * focalLength)) * degreesPerTurn, programPi));
    derived.focalRatio = storeSingle(checkedQuotient(focalLength, diameter));
    derived.focusPathLength = storeSingle(glassShortening + focalLength);
    derived.objectiveDistance = storeSingle(derived.focusPathLength - (glassPath + stopDistance));
    derived.frontFaceDistance = storeSingle(stopDistance + glassPath);
    derived.reducedFrontDistance = storeSingle(derived.frontFaceDistance - glassShortening);
    const double reducedFront = derived.reducedFrontDistance;

    derived.rearChiefHeight =
        storeSingle(checkedQuotient(focalLength - stopDistance, 2.0f * focalLength) * fieldStop);
    derived.rearOffsetAngle =
        storeSingle(std::atan(checkedQuotient(derived.rearChiefHeight, stopDistance)));
    derived.frontChiefHeight =
        storeSingle(checkedQuotient(focalLength - reducedFront, 2.0f * focalLength) * fieldStop);
    derived.frontOffsetAngle =
        storeSingle(std::atan(checkedQuotient(derived.frontChiefHeight, reducedFront)));

    derived.rearApertureAngle =
        storeSingle(std::atan(checkedQuotient(rearAperture, 2.0f * stopDistance)));
    derived.frontApertureAngle =
        storeSingle(std::atan(checkedQuotient(frontAperture, 2.0f * reducedFront)));
    derived.coneAngle = storeSingle(std::atan(checkedQuotient(diameter, 2.0f * focalLength)));

    // The front aperture carried back along the cone from the front face to
    // the objective. F - objectiveDistance is the air-equivalent front
    // distance only up to rounding: for a very long focal length it can round
    // to zero, and that has to fail rather than be patched over.
    derived.effectiveAperture = storeSingle(
        checkedQuotient(focalLength, focalLength - derived.objectiveDistance) * frontAperture);
}

bool apertureLimited(const DerivedQuantities& derived) {
    return derived.frontApertureAngle < derived.coneAngle;
}

void computeEndOnView(DerivedQuantities& derived, std::int16_t raysShown) {
    derived.largestAngle =
        std::max({derived.coneAngle, derived.frontApertureAngle, derived.rearApertureAngle});
    derived.circleScale = storeSingle(checkedQuotient(1.0f, derived.largestAngle));

    // Each radius is one product taken left to right and rounded once, so the
    // widest of the three circles comes out at 100 pixels up to that rounding.
    const auto toPixels = [&derived](float angle) {
        return storeSingle(static_cast<double>(angle) * derived.circleScale *
                           largestCircleRadiusPx);
    };
    derived.rearCircleRadius = toPixels(derived.rearApertureAngle);
    derived.frontCircleRadius = toPixels(derived.frontApertureAngle);
    derived.coneCircleRadius = toPixels(derived.coneAngle);

    if (raysShown < 0) {
        derived.rearCircleOffset = toPixels(derived.rearOffsetAngle);
        derived.frontCircleOffset = toPixels(derived.frontOffsetAngle);
    } else {
        derived.rearCircleOffset = 0.0f;
        derived.frontCircleOffset = 0.0f;
    }
}

}  // namespace lumepath
