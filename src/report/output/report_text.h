// The report as text for a terminal: one block per design and, for several
// designs, a table of the main figures side by side.
#pragma once

#include <string>
#include <vector>

#include "report/model/design_report.h"

namespace lumepath::report {

std::string designReportText(const DesignReport& report);

// One column per design, one row per main figure.
std::string comparisonText(const std::vector<DesignReport>& reports);

}  // namespace lumepath::report
