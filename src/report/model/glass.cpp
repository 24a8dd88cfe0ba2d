// The glass figures. With the program's rule they come out bit for bit as
// the main screen's, because each is the same float formula, rounded once.
#include "report/model/glass.h"

#include "report/model/fixed_text.h"
#include "report/model/illumination.h"
#include "report/model/reflection.h"

namespace lumepath::report {

GlassFigures glassOptics(const Design& design, const GlassChoice& choice) {
    GlassFigures glass;
    glass.kind = choice.kind;
    switch (choice.kind) {
        case GlassKind::ProgramRule:
            glass.name = "program rule";
            glass.pathFraction = glassPathFraction;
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
    if (choice.kind != GlassKind::ProgramRule) {
        glass.pathFraction = storedFigure(figureQuotient(glass.index - 1.0, glass.index));
    }

    const DerivedQuantities derived = glassQuantities(design, glass.pathFraction);
    glass.focusShiftMm =
        storedFigure(static_cast<double>(glass.pathFraction) * design.prismThickness);
    glass.focusPathLength = derived.focusPathLength;
    glass.objectiveDistance = derived.objectiveDistance;
    glass.reducedFrontDistance = derived.reducedFrontDistance;
    glass.effectiveAperture = derived.effectiveAperture;
    glass.apertureLimited = apertureLimited(derived);
    glass.apertureInUse = apertureInUse(design, derived);
    // The main program counts the front face alone. The report's aperture in
    // use is the part of the objective lit on axis with every face counted:
    // the rear face seen from the stop projects to a F / z of the objective.
    if (design.stopDistance > 0.0f && design.rearAperture >= 0.0f) {
        const double rearLit = static_cast<double>(design.rearAperture) *
                               design.objectiveFocalLength / design.stopDistance;
        if (rearLit < glass.apertureInUse) {
            glass.apertureInUse = storedFigure(rearLit);
            glass.apertureLimited = true;
        }
    }
    glass.derived = derived;
    return glass;
}

GlassFigures glassFigures(const Design& design, const GlassChoice& choice) {
    GlassFigures glass = glassOptics(design, choice);
    const PrismKind kind = prismKind(design);
    if (kind == PrismKind::Mirror) {
        glass.reflection = Reflection::NoGlass;
        return glass;
    }
    glass.criticalAngleDeg = storedFigure(criticalAngleDeg(glass.index));
    glass.reflectionMarginDeg = storedFigure(smallestMarginDeg(
        beamGeometry(design, glass), kind, glass.index, design.fieldStopDiameter / 2.0));
    glass.reflection =
        glass.reflectionMarginDeg >= 0.0f ? Reflection::Total : Reflection::PartlyLost;
    return glass;
}

}  // namespace lumepath::report
