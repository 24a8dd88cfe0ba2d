// Everything the report says about one design, gathered once so that the
// text, the JSON and the picture all show the same figures.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/model/catalogue_survey.h"
#include "report/model/exit_pupil.h"
#include "report/model/eyepieces.h"
#include "report/model/glass.h"
#include "report/model/illumination.h"
#include "report/model/prism_fit.h"
#include "report/model/program_adapter.h"
#include "report/model/reflection_figures.h"
#include "report/model/transmission.h"

namespace lumepath::report {

enum class CatalogueChoice { Skip, Survey };

struct ReportRequest {
    std::vector<EyepieceChoice> eyepieces;
    GlassChoice glass;
    CatalogueChoice catalogue = CatalogueChoice::Skip;
    std::optional<float> fitPercent;        // --fit: the share of light the stop's edge is to get
    std::vector<ApertureChoice> apertures;  // --aperture, in the order given
    TransmissionChoice transmission;        // --coating, --transmittance, --mirror-coating
};

struct DesignReport {
    std::string file;
    Design design;
    ScreenFigures screen;
    GlassFigures glass;
    IlluminationFigures illumination;
    std::vector<EyepieceFigures> eyepieces;
    std::vector<CatalogueFit> catalogue;
    TransmissionFigures transmission;
    ReflectionFigures reflection;
    ExitPupilFigures exitPupil;
    std::optional<PrismFit> fit;
};

// Raises ReportFailure when the design's figures cannot be computed.
DesignReport buildDesignReport(const std::string& file, const Design& design,
                               const ReportRequest& request);

}  // namespace lumepath::report
