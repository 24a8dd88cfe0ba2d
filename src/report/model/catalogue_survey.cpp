// The catalogue survey. A row is held to the limits the main program puts
// on where the element may stand; a row that breaks one, or whose figures
// cannot be computed, is reported as not fitting and the survey goes on.
#include "report/model/catalogue_survey.h"

#include "numbers/fixed_text.h"
#include "report/model/report_failure.h"

namespace lumepath::report {

namespace {

// The main program keeps a prism from reaching past the objective and a
// diagonal at least half its minor axis from the field stop and from the
// objective. The prism's reach is judged with the glass in use, since the
// glass decides where the objective stands.
std::string placementFault(const Design& design, const GlassFigures& glass) {
    if (!isMirrorDesign(design)) {
        if (glass.objectiveDistance < 0.0f) {
            return "the prism reaches " + millimetres(-glass.objectiveDistance, 2) +
                   " past the objective";
        }
        return "";
    }
    const double halfAxis = storedFigure(design.frontAperture / 2.0);
    const std::string halfAxisText = millimetres(halfAxis, 2);
    if (design.stopDistance < halfAxis) {
        return "the diagonal is " + millimetres(design.stopDistance, 2) +
               " from the field stop, less than half its minor axis (" + halfAxisText + ")";
    }
    if (glass.objectiveDistance < halfAxis) {
        return "the diagonal is " + millimetres(glass.objectiveDistance, 2) +
               " from the objective, less than half its minor axis (" + halfAxisText + ")";
    }
    return "";
}

}  // namespace

std::vector<CatalogueFit> catalogueSurvey(const Design& design, const GlassChoice& glass) {
    std::vector<CatalogueFit> fits;
    for (const CatalogueRow& row : catalogueRows()) {
        CatalogueFit fit;
        fit.row = row;
        try {
            const Design tried = withCatalogueRow(design, row.row);
            const GlassFigures glassFigures = lumepath::report::glassFigures(tried, glass);
            fit.apertureLimited = glassFigures.apertureLimited;
            fit.effectiveAperture = glassFigures.effectiveAperture;
            fit.apertureInUse = glassFigures.apertureInUse;
            fit.objectiveDistance = glassFigures.objectiveDistance;
            const BeamGeometry beam = beamGeometry(tried, glassFigures);
            fit.full = litField(beam, 1.0);
            fit.edgePercent =
                storedFigure(100.0 * illuminationAt(beam, tried.fieldStopDiameter / 2.0).fraction);
            fit.computed = true;
            fit.reason = placementFault(tried, glassFigures);
        } catch (const ReportFailure& failure) {
            fit = CatalogueFit{};
            fit.row = row;
            fit.reason = failure.what();
        }
        fits.push_back(fit);
    }
    return fits;
}

}  // namespace lumepath::report
