// The illumination plot: light in per cent (and magnitudes lost) against the
// field diameter in the field-stop plane (in mm, and in degrees above).
#pragma once

#include <string>
#include <vector>

#include "report/model/design_report.h"
#include "report/output/page_builder.h"

namespace lumepath::report {

// The plot's frame and scales, as the curves drawn into it need them.
struct CurvePlot {
    PagePoint corner;  // the frame's top left
    double widthPx;
    double heightPx;
    double reachMm;  // the height in the field-stop plane at the right edge
    // The legend runs along the plot's title line; each curve adds its entry
    // here and moves this on.
    PagePoint legendNext;
};

// The page point of a height in the field-stop plane and a percentage.
PagePoint plotPoint(const CurvePlot& plot, double heightMm, double percent);

// How far out the plot runs: a quarter past the field stop's edge, or a
// tenth past the 50 % edge when that lies further out. A design whose stop
// and 50 % field both give (next to) nothing gets a tenth past the point
// where the light falls to half a per cent, and never less than 1 mm.
double plotReachMm(const DesignReport& report);

struct CurveSample {
    double heightMm;
    double percent;
};

// A curve of percentages with its entry in the legend.
void addPercentCurve(PageBuilder& builder, CurvePlot& plot, const std::vector<CurveSample>& samples,
                     Colour colour, const std::string& label);

// The frame, both scales, the 100/75/50 % lines, the field stop's edge, the
// illumination curve and beside it the light the reflections deliver. Returns the plot so that a
// further curve can be drawn into it.
CurvePlot addIlluminationPlot(PageBuilder& builder, const DesignReport& report, PagePoint corner,
                              double widthPx, double heightPx);

}  // namespace lumepath::report
