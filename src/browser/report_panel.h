// The report beside the screen: lumepath-report's figures and page for the
// design in use, built from the same code, with the page's own choices of
// glass, fit target and eyepieces.
#pragma once

#include <string>

#include "core/design.h"
#include "report/model/design_report.h"

namespace lumepath {

struct ReportPanel {
    report::ReportRequest request;
    // The last answer, kept so that keys which leave the design as it was
    // (cursor moves, a prompt typed into) cost no second report. A change of
    // the request clears built.
    bool built = false;
    std::string builtFile;
    Design builtDesign;
    std::string json;
    std::string svg;
};

// Brings panel.json and panel.svg up to the design; a design whose figures
// cannot be computed gets {"error": reason} and no picture.
void updateReportPanel(ReportPanel& panel, const std::string& file, const Design& design);

}  // namespace lumepath
