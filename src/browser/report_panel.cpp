#include "browser/report_panel.h"

#include "core/program_failure.h"
#include "core/utf8.h"
#include "files/design_reader.h"
#include "files/design_writer.h"
#include "report/model/program_adapter.h"
#include "report/model/report_failure.h"
#include "report/output/json_text.h"
#include "report/output/page.h"
#include "report/output/report_json.h"
#include "report/output/svg_writer.h"

namespace lumepath {

namespace {

// The reason as the report's JSON writes a text: a design's name in one
// may hold anything.
std::string errorJson(const std::string& reason) {
    report::JsonText json;
    report::jsonOpen(json, '{');
    report::jsonKey(json, "error");
    report::jsonString(json, printableUtf8(reason));
    report::jsonClose(json, '}');
    return json.text + "\n";
}

// The design as lumepath-report reads it from the file a save writes: the
// file's numbers are rounded to seven digits.
Design savedDesign(const Design& inUse) {
    Design design;
    try {
        readDesignText(designFileText(inUse), design);
    } catch (const ProgramFailure& failure) {
        throw report::ReportFailure(failure.what());
    }
    return design;
}

}  // namespace

void updateReportPanel(ReportPanel& panel, const std::string& file, const Design& inUse) {
    try {
        const Design design = savedDesign(inUse);
        if (panel.built && panel.report && panel.builtFile == file && panel.builtDesign == design) {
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
        panel.json = errorJson(failure.what());
    }
}

const std::string& reportPanelSvg(ReportPanel& panel) {
    if (panel.svg.empty() && panel.report) {
        panel.svg = report::svgDocument(report::reportPage(*panel.report));
    }
    return panel.svg;
}

}  // namespace lumepath
