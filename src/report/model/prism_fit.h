// The prism that fits: the smallest face that still gives the edge of the
// field stop a chosen share of the objective's light, the smallest
// catalogue prism of the same kind that does, and the widest field stop the
// design's own prism lights that well.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "report/model/glass.h"
#include "report/model/program_adapter.h"

namespace lumepath::report {

struct FittedFace {
    float apertureMm = 0.0f;  // front and rear alike
    float thicknessMm = 0.0f;
    float objectiveDistance = 0.0f;
    float effectiveAperture = 0.0f;  // as the panel's "eff" shows it
    bool apertureLimited = false;
};

struct PrismFit {
    float edgePercent = 0.0f;  // the share asked for, 0 to 100
    // None when no face size reaches it, or when the smallest that does
    // breaks the main program's placement limits (and every larger one with
    // it): then noFaceReason says which limit, with that face's size; empty
    // otherwise.
    std::optional<FittedFace> face;
    std::string noFaceReason;
    // The smallest catalogue row of the kind that reaches it and fits; none
    // when no such row.
    std::optional<CatalogueRow> row;
    float widestStopMm = 0.0f;
};

// The face keeps the design's glass path per mm of face and its rear face
// (a mirror's centre) at the same distance from the stop. A larger face
// only stands further out (its glass grows with it, and a diagonal's half
// axis), so the smallest face that reaches the share is the one to hold to
// the limits.
// The apertures stay as given.
PrismFit prismFit(const Design& design, const GlassChoice& glass, double edgePercent,
                  std::span<const ApertureChoice> apertures = {});

}  // namespace lumepath::report
