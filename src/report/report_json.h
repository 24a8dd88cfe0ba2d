// The report as JSON, one object per design, with the keys listed in the
// README under lumepath-report.
#pragma once

#include <nlohmann/json.hpp>

#include "report/design_report.h"

namespace lumepath::report {

nlohmann::ordered_json designReportJson(const DesignReport& report);

}  // namespace lumepath::report
