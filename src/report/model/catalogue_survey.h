// Every prism and mirror of the built-in catalogue tried in the design in
// turn: which of them fits this objective.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "report/model/glass.h"
#include "report/model/illumination.h"
#include "report/model/program_adapter.h"
#include "report/model/transmission.h"

namespace lumepath::report {

struct CatalogueFit {
    CatalogueRow row;
    // Why the row does not fit: a placement the main program would refuse,
    // or figures that cannot be computed. Empty when it fits.
    std::string reason;
    bool computed = false;           // the figures below were computed (they may not fit)
    float effectiveAperture = 0.0f;  // the formula's figure, which may exceed the objective
    float apertureInUse = 0.0f;      // as the panel's "eff" shows it
    bool apertureLimited = false;
    float objectiveDistance = 0.0f;
    LitField full;
    float edgePercent = 0.0f;  // at the edge of the design's field stop
    // What reaches the eye of that: times what the reflections keep there
    // (the least round the edge) and what the surfaces and glass let through.
    float deliveredEdgePercent = 0.0f;
};

// The apertures stay where they are given; a row whose glass would hold one
// does not fit.
std::vector<CatalogueFit> catalogueSurvey(const Design& design, const GlassChoice& glass,
                                          std::span<const ApertureChoice> apertures = {},
                                          const TransmissionChoice& transmission = {});

}  // namespace lumepath::report
