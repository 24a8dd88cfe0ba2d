// The catalogue survey. A row is held to the limits the main program puts
// on where the element may stand; a row that breaks one, or whose figures
// cannot be computed, is reported as not fitting and the survey goes on.
#include "report/model/catalogue_survey.h"

#include "numbers/fixed_text.h"
#include "report/model/placement.h"
#include "report/model/reflection.h"
#include "report/model/report_failure.h"

namespace lumepath::report {

std::vector<CatalogueFit> catalogueSurvey(const Design& design, const GlassChoice& glass,
                                          std::span<const ApertureChoice> apertures,
                                          const TransmissionChoice& transmission) {
    std::vector<CatalogueFit> fits;
    for (const CatalogueRow& row : catalogueRows()) {
        CatalogueFit fit;
        fit.row = row;
        try {
            const Design tried = withCatalogueRow(design, row.row);
            const GlassFigures glassFigures =
                lumepath::report::glassFigures(tried, glass, apertures);
            fit.apertureLimited = glassFigures.apertureLimited;
            fit.effectiveAperture = glassFigures.effectiveAperture;
            fit.apertureInUse = glassFigures.apertureInUse;
            fit.objectiveDistance = glassFigures.objectiveDistance;
            const BeamGeometry beam = beamGeometry(tried, glassFigures);
            fit.full = litField(beam, 1.0);
            const double edgeMm = tried.fieldStopDiameter / 2.0;
            const double edgeLight = illuminationAt(beam, edgeMm).fraction;
            fit.edgePercent = storedFigure(100.0 * edgeLight);
            const PrismKind kind = prismKind(tried);
            const double kept = worstDirection(beam, kind, glassFigures.index, edgeMm).kept;
            fit.deliveredEdgePercent =
                storedFigure(100.0 * edgeLight * kept *
                             transmissionFigures(tried, glassFigures, transmission).transmitted);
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
