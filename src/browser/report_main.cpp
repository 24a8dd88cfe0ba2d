// The report panel's entry points, linked into the program's own module so
// that the page carries one runtime: lumepath-report's figures and page for
// the design in use, taken from the program as a save would write it, so
// that its figures are those of lumepath-report on that file. The page calls
// them only after the screen's first frame.
#include <emscripten.h>

#include "browser/page_api.h"
#include "browser/report_panel.h"

namespace {

lumepath::ReportPanel reportPanel;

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

// The report of the design in use as lumepath-report --json writes it, or
// an empty text while no design is shown; report_svg then gives its page.
EMSCRIPTEN_KEEPALIVE const char* report_json() {
    const lumepath::Design* design = lumepath::designInUse();
    if (!design) {
        return "";
    }
    lumepath::updateReportPanel(reportPanel, lumepath_current_file_name(), *design);
    return reportPanel.json.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* report_svg() {
    return lumepath::reportPanelSvg(reportPanel).c_str();
}
}
