// The page that compares designs: every design's light reaching the field
// and light delivered, overlaid in a colour of its own with a legend naming
// each, and their key figures side by side.
#pragma once

#include <cstddef>
#include <vector>

#include "report/model/design_report.h"
#include "report/output/page.h"

namespace lumepath::report {

// As many designs as the page has colours that stay apart on white.
inline constexpr std::size_t mostComparedDesigns = 8;

// The colour of the design at `place` (from 0) on the page.
Colour comparedColour(std::size_t place);

// One page for up to mostComparedDesigns reports, in their order.
Page comparePage(const std::vector<DesignReport>& reports);

}  // namespace lumepath::report
