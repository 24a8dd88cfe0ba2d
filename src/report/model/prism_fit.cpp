// The fit. A face reaches the share when the edge of the field stop gets
// it, judged as the lit fields judge it: full light from the circles, any
// other share from the fraction as a point stores it.
#include "report/model/prism_fit.h"

#include <algorithm>
#include <vector>

#include "report/model/illumination.h"
#include "report/model/reflection.h"
#include "report/model/report_failure.h"

namespace lumepath::report {

namespace {

constexpr double scanStepMm = 0.25;
constexpr int bisections = 40;

bool edgeReaches(const Design& design, float pathFraction, double level) {
    try {
        // The beam needs only where the front face stands.
        GlassFigures glass;
        glass.reducedFrontDistance = glassQuantities(design, pathFraction).reducedFrontDistance;
        const BeamGeometry beam = beamGeometry(design, glass);
        const IlluminationPoint edge = illuminationAt(beam, design.fieldStopDiameter / 2.0);
        return level >= 1.0 ? edge.limitedBy == LimitingFace::None : edge.fraction >= level;
    } catch (const ReportFailure&) {
        return false;  // a face so large that the design no longer computes
    }
}

Design withFace(const Design& design, double glassPerFace, double apertureMm) {
    Design changed = design;
    changed.frontAperture = storedFigure(apertureMm);
    changed.rearAperture = changed.frontAperture;
    changed.prismThickness = storedFigure(glassPerFace * changed.frontAperture);
    return changed;
}

// The smallest face whose edge light reaches the level: a scan upwards to
// the first face that reaches it, then a bisection below it. Beyond a few
// objective-and-stop widths a larger face cannot help.
std::optional<double> smallestFace(const Design& design, float pathFraction, double level) {
    const double glassPerFace = figureQuotient(design.prismThickness, design.frontAperture);
    const double largest = 4.0 * (design.objectiveDiameter + design.fieldStopDiameter);
    double inside = 0.0;
    for (double aperture = scanStepMm; aperture <= largest; aperture += scanStepMm) {
        if (!edgeReaches(withFace(design, glassPerFace, aperture), pathFraction, level)) {
            inside = aperture;
            continue;
        }
        double outside = aperture;
        for (int i = 0; i < bisections; ++i) {
            const double middle = 0.5 * (inside + outside);
            const bool reaches =
                edgeReaches(withFace(design, glassPerFace, middle), pathFraction, level);
            (reaches ? outside : inside) = middle;
        }
        return outside;
    }
    return std::nullopt;
}

}  // namespace

PrismFit prismFit(const Design& design, const GlassChoice& glass, double edgePercent) {
    PrismFit fit;
    fit.edgePercent = storedFigure(edgePercent);
    const double level = edgePercent / 100.0;
    const GlassFigures own = glassFigures(design, glass);
    fit.widestStopMm = litField(beamGeometry(design, own), level).diameterMm;

    if (const std::optional<double> aperture = smallestFace(design, own.pathFraction, level)) {
        const Design fitted = withFace(
            design, figureQuotient(design.prismThickness, design.frontAperture), *aperture);
        const GlassFigures figures = glassFigures(fitted, glass);
        fit.face =
            FittedFace{fitted.frontAperture, fitted.prismThickness, figures.objectiveDistance,
                       figures.apertureInUse, figures.apertureLimited};
    }

    std::vector<CatalogueRow> rows = catalogueRows();
    std::stable_sort(rows.begin(), rows.end(), [](const CatalogueRow& a, const CatalogueRow& b) {
        return a.apertureMm < b.apertureMm;
    });
    const PrismKind kind = prismKind(design);
    for (const CatalogueRow& row : rows) {
        if (prismKindOfRow(row.row) == kind &&
            edgeReaches(withCatalogueRow(design, row.row), own.pathFraction, level)) {
            fit.row = row;
            break;
        }
    }
    return fit;
}

}  // namespace lumepath::report
