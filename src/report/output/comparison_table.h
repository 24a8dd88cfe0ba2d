// The designs' key figures side by side, as the text report ends with them
// and the page that compares designs shows them.
#pragma once

#include <string>
#include <vector>

#include "report/model/design_report.h"

namespace lumepath::report {

// A row per figure: its label, then a cell per design. The first row holds
// the design files as given. The cells keep room for the "!" of a limited
// aperture, so that a column of them aligns in text.
std::vector<std::vector<std::string>> comparisonRows(const std::vector<DesignReport>& reports);

}  // namespace lumepath::report
