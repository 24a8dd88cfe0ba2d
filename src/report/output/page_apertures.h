// The apertures put in the beam, drawn on a diagram panel: a line across the
// side view where each stands, and a circle in the end-on view, both in one
// colour and labelled A1, A2, ...
#pragma once

#include <optional>

#include "report/model/design_report.h"
#include "report/output/page_builder.h"
#include "report/output/page_dimensions.h"

namespace lumepath::report {

inline constexpr Colour apertureViolet{135, 60, 170};

void addApertureMarks(PageBuilder& builder, const DesignReport& report, RayView view,
                      const std::optional<SideViewMarks>& marks, const PanelMapping& mapping);

}  // namespace lumepath::report
