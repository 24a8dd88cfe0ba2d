// The report panel's program: lumepath-report's figures and page, in a
// module of its own that the page loads after the screen's first frame, so
// that the screen never waits for it to arrive. The page hands it the design
// in use as its file (the bytes a save would write) in this module's own
// folder, /panel, under the name the design has on the screen.
#include <emscripten.h>

#include <fstream>
#include <string>

#include "browser/report_panel.h"

namespace {

lumepath::ReportPanel reportPanel;

// The name the page has written into /panel/.name, as the report names the
// design in its JSON.
std::string designName() {
    std::ifstream in("/panel/.name", std::ios::binary);
    std::string name;
    std::getline(in, name);
    return name;
}

}  // namespace

extern "C" {

// The panel's choices, set by the page; each one makes the next report a
// new one.
EMSCRIPTEN_KEEPALIVE void report_set_glass(int kind, float index) {
    reportPanel.request.glass.kind = static_cast<lumepath::report::GlassKind>(kind);
    reportPanel.request.glass.givenIndex = index;
    reportPanel.built = false;
}

// A target of 0 or less asks for no fit.
EMSCRIPTEN_KEEPALIVE void report_set_fit(float percent) {
    reportPanel.request.fitPercent.reset();
    if (percent > 0.0f) {
        reportPanel.request.fitPercent = percent;
    }
    reportPanel.built = false;
}

EMSCRIPTEN_KEEPALIVE void report_clear_eyepieces() {
    reportPanel.request.eyepieces.clear();
    reportPanel.built = false;
}

// An apparent field of 0 or less is not known.
EMSCRIPTEN_KEEPALIVE void report_add_eyepiece(float focalLengthMm, float apparentFieldDeg) {
    lumepath::report::EyepieceChoice eyepiece;
    eyepiece.focalLengthMm = focalLengthMm;
    if (apparentFieldDeg > 0.0f) {
        eyepiece.apparentFieldDeg = apparentFieldDeg;
    }
    reportPanel.request.eyepieces.push_back(eyepiece);
    reportPanel.built = false;
}

// The report of the design in /panel/design as lumepath-report --json writes it
// (read by the program's own reader, as the report reads a file);
// report_svg then gives its page.
EMSCRIPTEN_KEEPALIVE const char* report_json() {
    const std::string name = designName();
    lumepath::updateReportPanel(reportPanel, name, "/panel/design");
    return reportPanel.json.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* report_svg() {
    return lumepath::reportPanelSvg(reportPanel).c_str();
}
}
