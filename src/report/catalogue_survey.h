// Every prism and mirror of the built-in catalogue tried in the design in
// turn: which of them fits this objective.
#pragma once

#include <string>
#include <vector>

#include "report/glass.h"
#include "report/program_adapter.h"

namespace lumepath::report {

struct CatalogueFit {
    CatalogueRow row;
    std::string failure;             // empty when the figures could be computed
    float effectiveAperture = 0.0f;  // as the panel's "eff" shows it
    bool apertureLimited = false;
    float objectiveDistance = 0.0f;
    float fullFieldMm = 0.0f;
    float edgePercent = 0.0f;  // at the edge of the design's field stop
};

std::vector<CatalogueFit> catalogueSurvey(const Design& design, const GlassChoice& glass);

}  // namespace lumepath::report
