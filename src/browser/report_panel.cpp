#include "browser/report_panel.h"

#include "report/model/program_adapter.h"
#include "report/model/report_failure.h"
#include "report/output/page.h"
#include "report/output/report_json.h"
#include "report/output/svg_writer.h"

namespace lumepath {

namespace {

bool sameDesign(const Design& a, const Design& b) {
    return a.objectiveDiameter == b.objectiveDiameter &&
           a.objectiveFocalLength == b.objectiveFocalLength && a.prismType == b.prismType &&
           a.prismName == b.prismName && a.frontAperture == b.frontAperture &&
           a.rearAperture == b.rearAperture && a.prismThickness == b.prismThickness &&
           a.fieldStopDiameter == b.fieldStopDiameter && a.stopDistance == b.stopDistance;
}

// The reason as a JSON string: the report's reasons are plain text, but a
// design's name in one may hold anything.
std::string jsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte >= 0x80) {
            quoted += '?';
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

}  // namespace

void updateReportPanel(ReportPanel& panel, const std::string& file, const std::string& path) {
    try {
        const Design design = report::readDesign(path);
        if (panel.built && panel.report && panel.builtFile == file &&
            sameDesign(panel.builtDesign, design)) {
            return;
        }
        panel.built = true;
        panel.builtFile = file;
        panel.builtDesign = design;
        panel.svg.clear();
        panel.report = report::buildDesignReport(file, design, panel.request);
        panel.json = report::reportsJson({&*panel.report, 1}, report::JsonShape::OneObject);
    } catch (const report::ReportFailure& failure) {
        panel.built = false;
        panel.report.reset();
        panel.svg.clear();
        panel.json = "{\"error\": " + jsonString(failure.what()) + "}\n";
    }
}

const std::string& reportPanelSvg(ReportPanel& panel) {
    if (panel.svg.empty() && panel.report) {
        panel.svg = report::svgDocument(report::reportPage(*panel.report));
    }
    return panel.svg;
}

}  // namespace lumepath
