// The illumination plot. The x axis is the field's diameter, twice the
// height in the field-stop plane, so that it reads like the lit-field
// figures; the degrees above are that diameter seen from the objective.
// Magnitudes lost, 2.5 log10(100 / percent), are a second scale of the same
// curve on the right.
#include "report/output/page_curve.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "report/model/reflection.h"
#include "report/output/figure_text.h"
#include "report/output/kept_shares.h"
#include "report/output/page_ticks.h"

namespace lumepath::report {

namespace {

constexpr int plotSteps = 200;
constexpr double coincidingGapPercent = 0.1;
constexpr int fewestKeptSteps = 50;
constexpr double plotPastStop = 1.25;
constexpr double plotPastHalfLight = 1.1;
constexpr double plotPastDark = 1.1;
constexpr double darkLevel = 0.005;
constexpr double shortestReachMm = 1.0;
constexpr int mostTicks = 8;
constexpr double labelSizePx = 11.0;
constexpr double tickPx = 4.0;
constexpr double legendGapPx = 16.0;
constexpr double magnitudeTicks[] = {0.0, 0.5, 1.0, 1.5, 2.0, 3.0};

using pageColour::darkGrey;

void addDiameterScale(PageBuilder& builder, const CurvePlot& plot) {
    const double step = roundStep(2.0 * plot.reachMm, mostTicks);
    for (const double diameterMm : ticksUpTo(2.0 * plot.reachMm, step)) {
        const PagePoint bottom = plotPoint(plot, diameterMm / 2.0, 0.0);
        builder.line(bottom, {bottom.x, bottom.y + tickPx}, darkGrey);
        builder.text({bottom.x, bottom.y + 17.0}, fixedText(diameterMm, stepDecimals(step)),
                     labelSizePx, darkGrey, TextAnchor::Middle);
    }
    builder.text({plot.corner.x + plot.widthPx / 2.0, plot.corner.y + plot.heightPx + 36.0},
                 "field diameter in the field-stop plane (mm)", 12.0, darkGrey, TextAnchor::Middle);
}

// The diameter in degrees is 2 atan(h / F), so a round angle stands at
// h = F tan(angle / 2).
void addDegreeScale(PageBuilder& builder, const CurvePlot& plot, double focalLengthMm) {
    if (!(focalLengthMm > 0.0)) {
        return;
    }
    const double reachDeg = 2.0 * degreesFromRadians(std::atan(plot.reachMm / focalLengthMm));
    const double step = roundStep(reachDeg, mostTicks);
    for (const double diameterDeg : ticksUpTo(reachDeg, step)) {
        const double heightMm = focalLengthMm * std::tan(diameterDeg / 2.0 * programPi / 180.0);
        const PagePoint top = plotPoint(plot, heightMm, 100.0);
        builder.line(top, {top.x, top.y - tickPx}, darkGrey);
        builder.text({top.x, top.y - 8.0}, degreesText(diameterDeg, stepDecimals(step)),
                     labelSizePx, darkGrey, TextAnchor::Middle);
    }
    builder.text({plot.corner.x + plot.widthPx / 2.0, plot.corner.y - 26.0},
                 "field diameter seen from the objective (°)", 12.0, darkGrey, TextAnchor::Middle);
}

void addPercentScale(PageBuilder& builder, const CurvePlot& plot) {
    for (int percent = 0; percent <= 100; percent += 25) {
        const PagePoint left = plotPoint(plot, 0.0, percent);
        builder.text({left.x - 6.0, left.y + 4.0}, std::to_string(percent) + " %", labelSizePx,
                     darkGrey, TextAnchor::End);
    }
    builder.text({plot.corner.x - 6.0, plot.corner.y - 26.0}, "light", 12.0, darkGrey,
                 TextAnchor::End);
}

void addMagnitudeScale(PageBuilder& builder, const CurvePlot& plot) {
    for (const double magnitudes : magnitudeTicks) {
        const double percent = 100.0 * std::pow(10.0, -magnitudes / 2.5);
        const PagePoint right = plotPoint(plot, plot.reachMm, percent);
        builder.line(right, {right.x + tickPx, right.y}, darkGrey);
        builder.text({right.x + tickPx + 3.0, right.y + 4.0},
                     fixedText(magnitudes, magnitudes == std::floor(magnitudes) ? 0 : 1),
                     labelSizePx, darkGrey);
    }
    builder.text({plot.corner.x + plot.widthPx + 4.0, plot.corner.y - 26.0}, "mag lost", 12.0,
                 darkGrey);
}

// The share the reflections keep at one height of the field-stop plane.
struct KeptSample {
    double heightMm;
    double kept;
};

// Inside the fully lit field the share kept changes smoothly, and the plot
// takes it from the report's own points out to the stop's edge, then from
// points as far apart beyond it (or a fiftieth of the plot's reach apart,
// for a stop much narrower than the plot). Where a face cuts the beam the
// lit region changes shape quickly and the share bends with it, so there
// the points are a fiftieth of the reach apart. Each new point is a
// quadrature over its lit region.
std::vector<KeptSample> keptSamples(const DesignReport& report, double reachMm) {
    const BeamGeometry beam = beamGeometry(report.design, report.glass);
    const FieldDirection along = fieldDirection(report.reflection.chosenGlass.edgeDirectionDeg);
    const auto cut = [&](double heightMm) { return isCut(illuminationAt(beam, heightMm)); };
    // The report's own points first, then the heights where the share is
    // still to be worked out, all worked out together.
    std::vector<KeptSample> known;
    const std::vector<IlluminationPoint>& curve = report.illumination.curve;
    for (std::size_t i = 0; i < curve.size(); ++i) {
        if (curve[i].heightMm >= 0.0f &&
            (known.empty() || curve[i].heightMm > known.back().heightMm)) {
            known.push_back({curve[i].heightMm, report.reflection.kept[i]});
        }
    }
    const double stopRadiusMm = report.design.fieldStopDiameter / 2.0;
    const double fineMm = reachMm / fewestKeptSteps;
    const double apartMm = std::max(stopRadiusMm / static_cast<double>(curve.size() - 1), fineMm);
    const double lastMm = known.back().heightMm;
    const std::size_t reported = known.size();
    // Points at least a fiftieth of the reach apart reach it in fifty steps
    // from any height at or above the centre; the count holds where the
    // reach is not a number a step can get to.
    for (int step = 1;
         step <= fewestKeptSteps + 2 && (known.size() < 2 || known.back().heightMm < reachMm);
         ++step) {
        known.push_back({lastMm + apartMm * step, 0.0});
    }
    std::vector<KeptSample> samples{known.front()};
    std::vector<std::size_t> toWorkOut;  // places in samples
    for (std::size_t i = 1; i < known.size(); ++i) {
        const double fromMm = known[i - 1].heightMm;
        const double toMm = known[i].heightMm;
        if (cut(fromMm) || cut(toMm)) {
            const int pieces = static_cast<int>(std::ceil((toMm - fromMm) / fineMm));
            for (int piece = 1; piece < pieces; ++piece) {
                toWorkOut.push_back(samples.size());
                samples.push_back({fromMm + (toMm - fromMm) * piece / pieces, 0.0});
            }
        }
        if (i >= reported) {
            toWorkOut.push_back(samples.size());
        }
        samples.push_back(known[i]);
    }
    std::vector<double> heightsMm;
    for (const std::size_t place : toWorkOut) {
        heightsMm.push_back(samples[place].heightMm);
    }
    // These points are drawn, never printed: a pixel of the 240 px plot is
    // 0.42 %-points, and the rule the search round the stop's edge uses
    // stays within 0.04 of the figures' rule on the examples, at a third of
    // its cost.
    const std::vector<double> shares =
        keptAtEach(beam, report.reflection.kind, report.glass.index, heightsMm, along, searchRule);
    for (std::size_t i = 0; i < toWorkOut.size(); ++i) {
        samples[toWorkOut[i]].kept = shares[i];
    }
    return samples;
}

// The slope of the share kept at sample i, from its neighbours (one of them
// at either end).
double keptSlope(const std::vector<KeptSample>& samples, std::size_t i) {
    const KeptSample& before = samples[i == 0 ? 0 : i - 1];
    const KeptSample& after = samples[std::min(i + 1, samples.size() - 1)];
    return (after.kept - before.kept) / (after.heightMm - before.heightMm);
}

// Between samples `low` and low + 1 the share follows the cubic that takes
// their values and slopes, so that a bend of the share between the report's
// points stays a curve rather than a corner.
double keptBetween(const std::vector<KeptSample>& samples, std::size_t low, double heightMm) {
    const KeptSample& from = samples[low];
    const KeptSample& to = samples[low + 1];
    const double span = to.heightMm - from.heightMm;
    const double t = std::clamp((heightMm - from.heightMm) / span, 0.0, 1.0);
    const double t2 = t * t;
    const double t3 = t2 * t;
    return (2.0 * t3 - 3.0 * t2 + 1.0) * from.kept +
           (t3 - 2.0 * t2 + t) * span * keptSlope(samples, low) + (-2.0 * t3 + 3.0 * t2) * to.kept +
           (t3 - t2) * span * keptSlope(samples, low + 1);
}

}  // namespace

PagePoint plotPoint(const CurvePlot& plot, double heightMm, double percent) {
    return {plot.corner.x + heightMm / plot.reachMm * plot.widthPx,
            plot.corner.y + plot.heightPx * (1.0 - percent / 100.0)};
}

double plotReachMm(const DesignReport& report) {
    const double stopRadiusMm = report.design.fieldStopDiameter / 2.0;
    const double halfLightMm = report.illumination.half.diameterMm / 2.0;
    double reachMm = std::max(plotPastStop * stopRadiusMm, plotPastHalfLight * halfLightMm);
    if (!(reachMm >= shortestReachMm)) {
        const LitField glimmer = litField(beamGeometry(report.design, report.glass), darkLevel);
        reachMm = std::max(shortestReachMm, plotPastDark * glimmer.diameterMm / 2.0);
    }
    return storedFigure(reachMm);
}

void addCurve(PageBuilder& builder, const CurvePlot& plot, const std::vector<CurveSample>& samples,
              Colour colour, double widthPx) {
    PagePolyline curve{{}, colour, widthPx};
    for (const CurveSample& sample : samples) {
        curve.points.push_back(plotPoint(plot, sample.heightMm, sample.percent));
    }
    builder.item(std::move(curve));
}

PagePoint addLegendEntry(PageBuilder& builder, PagePoint at, Colour colour,
                         const std::string& label) {
    builder.line({at.x, at.y - 4.0}, {at.x + 20.0, at.y - 4.0}, colour, 2.0);
    builder.text({at.x + 26.0, at.y}, label, labelSizePx, darkGrey);
    return {at.x + 26.0 + textWidthEstimatePx(label, labelSizePx) + legendGapPx, at.y};
}

void addPercentCurve(PageBuilder& builder, CurvePlot& plot, const std::vector<CurveSample>& samples,
                     Colour colour, const std::string& label) {
    addCurve(builder, plot, samples, colour);
    plot.legendNext = addLegendEntry(builder, plot.legendNext, colour, label);
}

CurvePlot addPlotFrame(PageBuilder& builder, PagePoint corner, double widthPx, double heightPx,
                       double reachMm) {
    const CurvePlot plot{corner, widthPx, heightPx, reachMm, corner};
    builder.item(PageRect{corner, widthPx, heightPx, std::nullopt, pageColour::frameGrey});
    addDiameterScale(builder, plot);
    addPercentScale(builder, plot);
    for (const int percent : {100, 75, 50}) {
        builder.line(plotPoint(plot, 0.0, percent), plotPoint(plot, plot.reachMm, percent),
                     pageColour::gridGrey, 1.0, Stroke::Dashed);
    }
    return plot;
}

IlluminationCurves illuminationCurves(const DesignReport& report, double reachMm) {
    const std::vector<KeptSample> kept = report.reflection.kind == PrismKind::Mirror
                                             ? std::vector<KeptSample>{}
                                             : keptSamples(report, reachMm);
    const BeamGeometry beam = beamGeometry(report.design, report.glass);
    const double transmitted = report.transmission.transmitted;
    IlluminationCurves curves;
    std::size_t below = 0;
    for (int step = 0; step <= plotSteps; ++step) {
        const double heightMm = reachMm * step / plotSteps;
        const IlluminationPoint point = illuminationAt(beam, heightMm);
        const double percent = 100.0 * point.fraction;
        curves.arriving.push_back({point.heightMm, percent});
        double share = 1.0;
        if (!kept.empty()) {
            while (below + 2 < kept.size() && kept[below + 1].heightMm <= heightMm) {
                ++below;
            }
            share = keptBetween(kept, below, heightMm);
        }
        const double delivered = percent * share * transmitted;
        curves.delivered.push_back({point.heightMm, delivered});
        curves.widestGapPercent = std::max(curves.widestGapPercent, percent - delivered);
    }
    return curves;
}

CurvePlot addIlluminationPlot(PageBuilder& builder, const DesignReport& report, PagePoint corner,
                              double widthPx, double heightPx) {
    const IlluminationFigures& light = report.illumination;
    const PagePoint titleAnchor{corner.x - 56.0, corner.y - 52.0};
    const std::string title = "Illumination across the field";
    builder.text(titleAnchor, title, 15.0, pageColour::black, TextAnchor::Start, TextWeight::Bold);
    CurvePlot plot = addPlotFrame(builder, corner, widthPx, heightPx, plotReachMm(report));
    plot.legendNext = {titleAnchor.x + textWidthEstimatePx(title, 15.0) + 2.0 * legendGapPx,
                       titleAnchor.y};
    addDegreeScale(builder, plot, report.design.objectiveFocalLength);
    addMagnitudeScale(builder, plot);

    for (const auto& [percent, field] :
         {std::pair{100, light.full}, std::pair{75, light.threeQuarters},
          std::pair{50, light.half}}) {
        const double edgeMm = field.diameterMm / 2.0;
        if (edgeMm > 0.0 && edgeMm <= plot.reachMm) {
            builder.item(
                PageCircle{plotPoint(plot, edgeMm, percent), 3.0, pageColour::curveBlue, 1.2});
        }
    }
    addStopEdge(builder, plot, report.design.fieldStopDiameter / 2.0, pageColour::stopRed,
                "edge of field stop");

    const PrismKind kind = report.reflection.kind;
    const IlluminationCurves curves = illuminationCurves(report, plot.reachMm);
    // Two curves closer than a tenth of a per cent (a quarter of a page
    // pixel) would read as one; the legend then says what the one means.
    const std::string arrivingLabel = "light reaching the field";
    if (curves.widestGapPercent < coincidingGapPercent) {
        addPercentCurve(builder, plot, curves.arriving, pageColour::curveBlue,
                        arrivingLabel + ", all of it delivered");
    } else {
        addPercentCurve(builder, plot, curves.arriving, pageColour::curveBlue, arrivingLabel);
        addPercentCurve(builder, plot, curves.delivered, pageColour::deliveredOrange,
                        kind == PrismKind::Mirror ? "delivered (mirror coating)"
                                                  : "delivered (reflections, surfaces, glass)");
    }
    return plot;
}

void addStopEdge(PageBuilder& builder, const CurvePlot& plot, double stopRadiusMm, Colour colour,
                 const std::string& label) {
    if (!(stopRadiusMm > 0.0) || stopRadiusMm > plot.reachMm) {
        return;
    }
    const PagePoint stopFoot = plotPoint(plot, stopRadiusMm, 0.0);
    builder.line(stopFoot, plotPoint(plot, stopRadiusMm, 100.0), colour, 1.4, Stroke::Dashed);
    if (label.empty()) {
        return;
    }
    // Left of the line, unless the line stands too near the frame's left
    // edge for the words.
    const bool fitsLeft =
        stopFoot.x - 8.0 - textWidthEstimatePx(label, labelSizePx) > plot.corner.x;
    builder.text({fitsLeft ? stopFoot.x - 4.0 : stopFoot.x + 4.0, stopFoot.y - 6.0}, label,
                 labelSizePx, colour, fitsLeft ? TextAnchor::End : TextAnchor::Start);
}

}  // namespace lumepath::report
