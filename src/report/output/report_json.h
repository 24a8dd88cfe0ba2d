// The report as JSON, one object per design, with the keys listed in the
// README under lumepath-report.
#pragma once

#include <span>
#include <string>

#include "report/model/design_report.h"

namespace lumepath::report {

// One object for a single design given, an array for several (even when
// some of them failed and only one report is left).
enum class JsonShape { OneObject, Array };

// The reports, indented by two, with a newline at the end. With
// JsonShape::OneObject and no report the text is empty.
std::string reportsJson(std::span<const DesignReport> reports, JsonShape shape);

}  // namespace lumepath::report
