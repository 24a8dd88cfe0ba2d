// The report beside the screen: lumepath-report's figures and page for the
// design in use, built from the same code, with the page's own choices of
// glass, fit target and eyepieces.
#pragma once

#include <optional>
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
    std::optional<report::DesignReport> report;  // none when the figures failed
    std::string json;
    std::string svg;  // empty until reportPanelSvg is asked, and without a report
};

// Brings panel.json up to inUse as a save would write it and the program's
// reader read it back, named file in the report; a design with no such
// text, or one whose figures cannot be computed, gets {"error": reason}.
void updateReportPanel(ReportPanel& panel, const std::string& file, const Design& inUse);

// The report's page for the report updateReportPanel made last, drawn only
// when asked for: the page costs more than all the figures.
const std::string& reportPanelSvg(ReportPanel& panel);

}  // namespace lumepath
