// The glass figures. With the program's rule they come out bit for bit as
// the main screen's, because each is the same float formula, rounded once.
#include "report/model/glass.h"

#include "numbers/fixed_text.h"
#include "report/model/illumination.h"
#include "report/model/reflection.h"
#include "report/model/report_failure.h"

namespace lumepath::report {

namespace {

// Before the prism the light runs in air, F - d from the stop
// air-equivalent; behind it, the real distance left to the stop.
PlacedAperture placedAperture(const Design& design, const DerivedQuantities& derived,
                              const ApertureChoice& aperture) {
    const double from = aperture.fromObjectiveMm;
    const double prismStart = derived.objectiveDistance;
    const double prismEnd = prismStart + static_cast<double>(design.prismThickness);
    const double stop = prismEnd + static_cast<double>(design.stopDistance);
    const std::string named = "--aperture " + fixedText(aperture.diameterMm, 2) + "@" +
                              fixedText(aperture.fromObjectiveMm, 2) + ": ";
    double fromStop = 0.0;
    if (!(from > 0.0)) {
        throw ReportFailure(named + "at or before the objective; it must stand behind it");
    } else if (from <= prismStart) {
        fromStop = static_cast<double>(derived.reducedFrontDistance) + (prismStart - from);
    } else if (from < prismEnd) {
        throw ReportFailure(named + "inside the prism's glass, from " + millimetres(prismStart, 2) +
                            " to " + millimetres(prismEnd, 2) + " behind the objective");
    } else if (from < stop) {
        fromStop = stop - from;
    } else {
        throw ReportFailure(named + "at or beyond the field stop, " + millimetres(stop, 2) +
                            " behind the objective");
    }
    return {aperture.diameterMm, aperture.fromObjectiveMm, storedFigure(fromStop)};
}

}  // namespace

GlassFigures glassOptics(const Design& design, const GlassChoice& choice,
                         std::span<const ApertureChoice> apertures) {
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
    // use is the part of the objective lit on axis with every face and
    // aperture counted: one of diameter a at z from the stop lets a F / z of
    // the objective through.
    const auto narrowTo = [&](double diameterMm, double fromStopMm) {
        if (fromStopMm > 0.0 && diameterMm >= 0.0) {
            const double lit = diameterMm * design.objectiveFocalLength / fromStopMm;
            if (lit < glass.apertureInUse) {
                glass.apertureInUse = storedFigure(lit);
                glass.apertureLimited = true;
            }
        }
    };
    narrowTo(design.rearAperture, design.stopDistance);
    glass.derived = derived;
    for (const ApertureChoice& aperture : apertures) {
        glass.apertures.push_back(placedAperture(design, derived, aperture));
        narrowTo(glass.apertures.back().diameterMm, glass.apertures.back().fromStopMm);
    }
    return glass;
}

std::vector<ApertureChoice> apertureChoices(const GlassFigures& glass) {
    std::vector<ApertureChoice> choices;
    for (const PlacedAperture& aperture : glass.apertures) {
        choices.push_back({aperture.diameterMm, aperture.fromObjectiveMm});
    }
    return choices;
}

GlassFigures glassFigures(const Design& design, const GlassChoice& choice,
                          std::span<const ApertureChoice> apertures) {
    GlassFigures glass = glassOptics(design, choice, apertures);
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
