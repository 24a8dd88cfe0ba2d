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

EMSCRIPTEN_KEEPALIVE void report_clear_apertures() {
    reportPanel.request.apertures.clear();
    reportPanel.built = false;
}

// An aperture the model refuses (in the glass, beyond the stop) makes the
// report an error that names it.
EMSCRIPTEN_KEEPALIVE void report_add_aperture(float diameterMm, float fromObjectiveMm) {
    reportPanel.request.apertures.push_back({diameterMm, fromObjectiveMm});
    reportPanel.built = false;
}

// The residual reflectance of each air-glass surface in per cent; below 0
// for uncoated glass.
EMSCRIPTEN_KEEPALIVE void report_set_coating(float percent) {
    reportPanel.request.transmission.surfaceReflectancePercent.reset();
    if (percent >= 0.0f) {
        reportPanel.request.transmission.surfaceReflectancePercent = percent;
    }
    reportPanel.built = false;
}

// kind as MirrorCoating counts them; percent for MirrorCoating::Given only.
EMSCRIPTEN_KEEPALIVE void report_set_mirror_coating(int kind, float percent) {
    reportPanel.request.transmission.mirror = static_cast<lumepath::report::MirrorCoating>(kind);
    reportPanel.request.transmission.mirrorReflectancePercent = percent;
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
