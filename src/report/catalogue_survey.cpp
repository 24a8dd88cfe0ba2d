// The catalogue survey. A row whose figures cannot be computed for this
// design is reported as such and the survey goes on.
#include "report/catalogue_survey.h"

#include "report/illumination.h"
#include "report/report_failure.h"

namespace lumepath::report {

std::vector<CatalogueFit> catalogueSurvey(const Design& design, const GlassChoice& glass) {
    std::vector<CatalogueFit> fits;
    for (const CatalogueRow& row : catalogueRows()) {
        CatalogueFit fit;
        fit.row = row;
        try {
            const Design tried = withCatalogueRow(design, row.row);
            const GlassFigures glassFigures = lumepath::report::glassFigures(tried, glass);
            fit.apertureLimited = glassFigures.apertureLimited;
            fit.effectiveAperture = glassFigures.apertureInUse;
            fit.objectiveDistance = glassFigures.objectiveDistance;
            const BeamGeometry beam = beamGeometry(tried, glassFigures);
            fit.fullFieldMm = litField(beam, 1.0).diameterMm;
            fit.edgePercent =
                storedFigure(100.0 * illuminationAt(beam, tried.fieldStopDiameter / 2.0).fraction);
        } catch (const ReportFailure& failure) {
            fit.failure = failure.what();
        }
        fits.push_back(fit);
    }
    return fits;
}

}  // namespace lumepath::report
