// The glass figures. With the program's rule they come out bit for bit as
// the main screen's, because each is the same float formula, rounded once.
#include "report/glass.h"

#include <cmath>

#include "report/figure_text.h"

namespace lumepath::report {

namespace {

// Traces the light cone through the prism for one choice of glass. Index and path fraction are
// settled first, each derivable from the other; the fraction of the glass path by which the focus
// moves then fixes where the objective stands and how far away the front face appears. From these
// come the effective aperture and the test for a cut cone, and last the reflection at the 45
// degree face, which needs the steepest ray and the index.
constexpr float programPathFraction = 0.333f;
constexpr double reflectingFaceDeg = 45.0;

double degrees(double radians) {
    return radians * 180.0 / programPi;
}

}  // namespace

GlassFigures glassFigures(const Design& design, const GlassChoice& choice) {
    GlassFigures glass;
    glass.kind = choice.kind;
    switch (choice.kind) {
        case GlassKind::ProgramRule:
            glass.name = "program rule";
            glass.pathFraction = programPathFraction;
            // The inverse of the path fraction formula used for the other glasses: 1 / (1 - 0.333)
            // is about 1.499.
            glass.index = storedFigure(figureQuotient(1.0, 1.0 - glass.pathFraction));
            break;
        case GlassKind::Bk7:
            glass.name = "BK7";
            glass.index = bk7Index;
            break;
        case GlassKind::Bak4:
            glass.name = "BaK4";
            glass.index = bak4Index;
            break;
        case GlassKind::GivenIndex:
            glass.name = "index " + fixedText(choice.givenIndex, 4);
            glass.index = choice.givenIndex;
            break;
    }
    // The program rule is left out because its fraction is the given value; deriving it back from
    // the rounded index could change its last bits.
    if (choice.kind != GlassKind::ProgramRule) {
        glass.pathFraction = storedFigure(figureQuotient(glass.index - 1.0, glass.index));
    }

    const double focalLength = design.objectiveFocalLength;
    const double glassPath = design.prismThickness;
    const double shortening = static_cast<double>(glass.pathFraction) * glassPath;
    glass.focusShiftMm = storedFigure(shortening);
    glass.focusPathLength = storedFigure(shortening + focalLength);
    // With a focal length of 500, a glass path of 60 that shifts the focus by 20, and a stop
    // distance of 40, the objective stands 520 - 100 = 420 mm before the prism. A negative result
    // means the prism reaches past it.
    glass.objectiveDistance =
        storedFigure(glass.focusPathLength - (glassPath + design.stopDistance));
    const float frontFaceDistance = storedFigure(design.stopDistance + glassPath);
    glass.reducedFrontDistance = storedFigure(frontFaceDistance - shortening);
    // Projects the front aperture from the focus onto the objective. In the same example the
    // divisor is 500 - 420 = 80, the reduced front distance, so a 15 mm face passes 93.75 mm.
    glass.effectiveAperture = storedFigure(
        figureQuotient(focalLength, focalLength - glass.objectiveDistance) * design.frontAperture);
    const float frontApertureAngle = storedFigure(
        std::atan(figureQuotient(design.frontAperture, 2.0f * glass.reducedFrontDistance)));
    const float coneAngle =
        storedFigure(std::atan(figureQuotient(design.objectiveDiameter, 2.0f * focalLength)));
    glass.apertureLimited = frontApertureAngle < coneAngle;

    const double fieldAngle =
        std::atan(figureQuotient(design.fieldStopDiameter, 2.0f * focalLength));
    glass.steepestRayInAirDeg = storedFigure(degrees(coneAngle + fieldAngle));
    // Without glass the angles inside it, the critical angle and the margin keep their defaults;
    // the steepest ray in air is already set.
    if (isMirrorDesign(design) || design.prismThickness == 0.0f) {
        glass.reflection = Reflection::NoGlass;
        return glass;
    }
    // Refracted at the entrance face, the ray meets the 45 degree face at
    // 45 degrees less its slope inside the glass.
    const double inGlass = std::asin(std::sin(coneAngle + fieldAngle) / glass.index);
    const double critical = std::asin(1.0 / glass.index);
    glass.steepestRayInGlassDeg = storedFigure(degrees(inGlass));
    glass.criticalAngleDeg = storedFigure(degrees(critical));
    // At index 1.5 a ray 7.5 degrees steep in air runs at about 5.0 in the glass and the critical
    // angle is 41.8, so the margin is -1.8 and some light is lost.
    glass.reflectionMarginDeg =
        storedFigure(reflectingFaceDeg - degrees(inGlass) - degrees(critical));
    glass.reflection =
        glass.reflectionMarginDeg >= 0.0f ? Reflection::Total : Reflection::PartlyLost;
    return glass;
}

}  // namespace lumepath::report
