// The fit. A face reaches the share when the edge of the field stop gets
// it, judged as the lit fields judge it: full light from the circles, any
// other share from the fraction as a point stores it.
#include "report/model/prism_fit.h"

#include <algorithm>
#include <vector>

#include "numbers/fixed_text.h"
#include "report/model/illumination.h"
#include "report/model/placement.h"
#include "report/model/reflection.h"
#include "report/model/report_failure.h"

namespace lumepath::report {

namespace {

// Ordinary designs are scanned a quarter millimetre at a time. A design
// whose range of faces would take more steps than the most a report can
// spend, or fewer than would find the first face that reaches, is scanned in
// steps of a share of its own range instead, so the scan's length never
// follows the size of the numbers.
constexpr double scanStepMm = 0.25;
constexpr long mostScanSteps = 1L << 14;
constexpr long fewestScanSteps = 16;
// Forty halvings of a quarter millimetre are finer than a float can hold at
// any face an ordinary design gets. A coarser scan goes on halving until the
// face stores as one float whichever end it takes, or until the interval no
// longer shrinks; the count only bounds a search that could not end otherwise.
constexpr int bisections = 40;
constexpr int mostBisections = 2200;

bool edgeReaches(const Design& design, const GlassChoice& choice,
                 std::span<const ApertureChoice> apertures, double level) {
    try {
        // The beam needs only where the faces and the apertures stand.
        const BeamGeometry beam = beamGeometry(design, glassOptics(design, choice, apertures));
        const IlluminationPoint edge = illuminationAt(beam, design.fieldStopDiameter / 2.0);
        return level >= 1.0 ? !isCut(edge) : edge.fraction >= level;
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

bool faceReaches(const Design& design, double glassPerFace, double apertureMm,
                 const GlassChoice& choice, std::span<const ApertureChoice> apertures,
                 double level) {
    try {
        return edgeReaches(withFace(design, glassPerFace, apertureMm), choice, apertures, level);
    } catch (const ReportFailure&) {
        return false;  // a face or its glass past the float range
    }
}

double scanStep(double largestMm) {
    if (largestMm / scanStepMm > static_cast<double>(mostScanSteps)) {
        return largestMm / static_cast<double>(mostScanSteps);
    }
    if (largestMm / scanStepMm < static_cast<double>(fewestScanSteps)) {
        return largestMm / static_cast<double>(fewestScanSteps);
    }
    return scanStepMm;
}

bool storesAlike(double inside, double outside) {
    try {
        return storedFigure(inside) == storedFigure(outside);
    } catch (const ReportFailure&) {
        return false;
    }
}

// The smallest face whose edge light reaches the level: a scan upwards to
// the first face that reaches it, then a bisection below it. Beyond a few
// objective-and-stop widths a larger face cannot help.
std::optional<double> smallestFace(const Design& design, const GlassChoice& choice,
                                   std::span<const ApertureChoice> apertures, double level) {
    const double glassPerFace = figureQuotient(design.prismThickness, design.frontAperture);
    const double largest = 4.0 * (static_cast<double>(design.objectiveDiameter) +
                                  static_cast<double>(design.fieldStopDiameter));
    if (!(largest > 0.0)) {
        return std::nullopt;
    }
    const double step = scanStep(largest);
    double inside = 0.0;
    for (long count = 1; count <= mostScanSteps + fewestScanSteps; ++count) {
        const double aperture = static_cast<double>(count) * step;
        if (aperture > largest) {
            break;
        }
        if (!faceReaches(design, glassPerFace, aperture, choice, apertures, level)) {
            inside = aperture;
            continue;
        }
        double outside = aperture;
        for (int i = 0; i < mostBisections; ++i) {
            const double middle = 0.5 * (inside + outside);
            if (!(middle > inside && middle < outside) ||
                (i >= bisections && storesAlike(inside, outside))) {
                break;
            }
            const bool reaches =
                faceReaches(design, glassPerFace, middle, choice, apertures, level);
            (reaches ? outside : inside) = middle;
        }
        return outside;
    }
    return std::nullopt;
}

// A row the survey would show as fitting: its figures compute and it breaks
// no placement limit.
bool rowFits(const Design& tried, const GlassChoice& glass,
             std::span<const ApertureChoice> apertures) {
    try {
        return placementFault(tried, glassOptics(tried, glass, apertures)).empty();
    } catch (const ReportFailure&) {
        return false;
    }
}

}  // namespace

PrismFit prismFit(const Design& design, const GlassChoice& glass, double edgePercent,
                  std::span<const ApertureChoice> apertures) {
    PrismFit fit;
    fit.edgePercent = storedFigure(edgePercent);
    const double level = edgePercent / 100.0;
    const GlassFigures own = glassOptics(design, glass, apertures);
    fit.widestStopMm = litField(beamGeometry(design, own), level).diameterMm;

    try {
        if (const std::optional<double> aperture = smallestFace(design, glass, apertures, level)) {
            const Design fitted = withFace(
                design, figureQuotient(design.prismThickness, design.frontAperture), *aperture);
            const GlassFigures figures = glassFigures(fitted, glass, apertures);
            const std::string fault = placementFault(fitted, figures);
            if (fault.empty()) {
                fit.face = FittedFace{fitted.frontAperture, fitted.prismThickness,
                                      figures.objectiveDistance, figures.apertureInUse,
                                      figures.apertureLimited};
            } else {
                fit.noFaceReason = "the smallest face that gives it, " +
                                   millimetres(fitted.frontAperture, 2) +
                                   ", does not fit: " + fault;
            }
        }
    } catch (const ReportFailure&) {
        // A face without width has no glass per mm of face to keep, and a
        // fitted face whose figures pass the float range is no answer: no face.
    }

    std::vector<CatalogueRow> rows = catalogueRows();
    std::stable_sort(rows.begin(), rows.end(), [](const CatalogueRow& a, const CatalogueRow& b) {
        return a.apertureMm < b.apertureMm;
    });
    const PrismKind kind = prismKind(design);
    for (const CatalogueRow& row : rows) {
        if (prismKindOfRow(row.row) != kind) {
            continue;
        }
        const Design tried = withCatalogueRow(design, row.row);
        if (edgeReaches(tried, glass, apertures, level) && rowFits(tried, glass, apertures)) {
            fit.row = row;
            break;
        }
    }
    return fit;
}

}  // namespace lumepath::report
