#include "browser/report_panel.h"

#include <cstddef>
#include <optional>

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

struct Refusal {
    const char* field = nullptr;
    std::optional<std::size_t> aperture;
};

// The reason as the report's JSON writes a text (a design's name in one
// may hold anything), with the panel's control that is the cause when it is
// one: "glass", or "aperture" with its place in the table and the model's
// words without the option the command line would name.
std::string errorJson(const std::string& reason, const Refusal& refusal) {
    report::JsonText json;
    report::jsonOpen(json, '{');
    report::jsonKey(json, "error");
    report::jsonString(json, printableUtf8(reason));
    if (refusal.field != nullptr) {
        report::jsonKey(json, "field");
        report::jsonString(json, refusal.field);
    }
    if (refusal.aperture) {
        report::jsonKey(json, "aperture");
        report::jsonInteger(json, static_cast<long long>(*refusal.aperture));
        const std::size_t named = reason.find(": ");
        report::jsonKey(json, "refusal");
        report::jsonString(
            json, printableUtf8(named == std::string::npos ? reason : reason.substr(named + 2)));
    }
    report::jsonClose(json, '}');
    return json.text + "\n";
}

// Which of the panel's choices makes the design's report fail: an aperture
// the model will not place under the chosen glass, or the chosen glass
// itself when the program's rule gives a report; none when the design is
// the cause.
Refusal refusalOf(const std::string& file, const Design& design,
                  const report::ReportRequest& request) {
    Refusal refusal;
    try {
        report::glassOptics(design, request.glass);
        for (std::size_t i = 0; i < request.apertures.size(); ++i) {
            refusal.aperture = i;
            report::glassOptics(design, request.glass, {&request.apertures[i], 1});
        }
        refusal.aperture.reset();
    } catch (const report::ReportFailure&) {
        if (refusal.aperture) {
            refusal.field = "aperture";
            return refusal;
        }
    }
    if (request.glass.kind != report::GlassKind::ProgramRule) {
        report::ReportRequest programRule = request;
        programRule.glass = {};
        try {
            report::buildDesignReport(file, design, programRule);
            refusal.field = "glass";
        } catch (const report::ReportFailure&) {
            // The design fails whatever the glass.
        }
    }
    return refusal;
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
    Design design;
    bool read = false;
    try {
        design = savedDesign(inUse);
        read = true;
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
        panel.json =
            errorJson(failure.what(), read ? refusalOf(file, design, panel.request) : Refusal{});
    }
}

const std::string& reportPanelSvg(ReportPanel& panel) {
    if (panel.svg.empty() && panel.report) {
        panel.svg = report::svgDocument(report::reportPage(*panel.report));
    }
    return panel.svg;
}

}  // namespace lumepath
