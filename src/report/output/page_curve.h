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

// A curve of percentages.
void addCurve(PageBuilder& builder, const CurvePlot& plot, const std::vector<CurveSample>& samples,
              Colour colour, double widthPx = 2.0);

// A legend entry at `at`, a stroke of the colour and its label; returns
// where the next entry goes.
PagePoint addLegendEntry(PageBuilder& builder, PagePoint at, Colour colour,
                         const std::string& label);

// A curve of percentages with its entry in the plot's legend.
void addPercentCurve(PageBuilder& builder, CurvePlot& plot, const std::vector<CurveSample>& samples,
                     Colour colour, const std::string& label);

// The frame with the diameter scale below, the per cent scale on the left
// and the 100/75/50 % lines.
CurvePlot addPlotFrame(PageBuilder& builder, PagePoint corner, double widthPx, double heightPx,
                       double reachMm);

// The field stop's edge as a dashed line up the plot, labelled unless the
// label is empty; nothing when it lies outside the plot.
void addStopEdge(PageBuilder& builder, const CurvePlot& plot, double stopRadiusMm, Colour colour,
                 const std::string& label);

// The light reaching each height of the field-stop plane from the centre to
// reachMm, and the light delivered there (the same for a mirror), with the
// widest gap between the two.
struct IlluminationCurves {
    std::vector<CurveSample> arriving;
    std::vector<CurveSample> delivered;
    double widestGapPercent = 0.0;
};
IlluminationCurves illuminationCurves(const DesignReport& report, double reachMm);

// The frame, both scales, the 100/75/50 % lines, the field stop's edge, the
// illumination curve and beside it the light the reflections deliver. Returns the plot so that a
// further curve can be drawn into it.
CurvePlot addIlluminationPlot(PageBuilder& builder, const DesignReport& report, PagePoint corner,
                              double widthPx, double heightPx);

}  // namespace lumepath::report
