// Lays out the report page: the two diagram panels across the top, the
// illumination plot, the exit pupil beside it and the table of figures
// below. The panels replay the main screen's own lines and circles, scaled
// into the page; nothing of the light path is drawn here from formulas of
// the page's own.
#include "report/output/page.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "report/model/reflection.h"
#include "report/output/exit_pupil_page.h"
#include "report/output/figure_text.h"
#include "report/output/page_builder.h"
#include "report/output/page_curve.h"
#include "report/output/page_diagram.h"

namespace lumepath::report {

namespace {

using pageColour::black;
using pageColour::darkGrey;
using pageColour::stopRed;

constexpr double pageWidthPx = 1200.0;
constexpr double pageHeightPx = 840.0;
constexpr double marginPx = 44.0;

constexpr double panelScale = 0.85;
constexpr double panelTopPx = 50.0;
constexpr double panelGapPx = 24.0;

constexpr double plotLeftPx = 100.0;
constexpr double plotTopPx = 542.0;
constexpr double plotWidthPx = 420.0;
constexpr double plotHeightPx = 240.0;

// The exit pupil beside the curve, its title level with the curve's top
// scale, between the magnitude scale and the table.
constexpr double pupilBoxLeftPx = 584.0;
constexpr double pupilBoxTopPx = 522.0;
constexpr double pupilBoxWidthPx = 242.0;
constexpr double pupilBoxHeightPx = 260.0;

constexpr double tableLeftPx = 836.0;
constexpr double tableTopPx = 505.0;
constexpr double tableRowPx = 21.0;
constexpr double tightestRowPx = 16.0;
constexpr double tableBottomPx = 12.0;  // from the last row's baseline to the page's foot
constexpr double warningRowPx = 27.0;

// "Porro pair, 4×, not total", "right-angle, 1×, total": the kind
// says at what angle its faces are met, which a single angle in the label
// could not.
std::string reflectionsText(const ReflectionFigures& reflection) {
    if (reflection.kind == PrismKind::Mirror) {
        return "mirror";
    }
    // The text's "right-angle prism" and "Amici roof prism" are too long
    // for the column beside their label.
    const std::string kind = reflection.kind == PrismKind::RightAngle  ? "right-angle"
                             : reflection.kind == PrismKind::AmiciRoof ? "Amici roof"
                                                                       : "Porro pair";
    return kind + ", " + std::to_string(reflection.reflections) + "×, " +
           (reflection.total ? "total" : "not total");
}

// The objective distance and eff are the chosen glass's, as every other
// figure of the table is; with the main program's rule they are the screen's.
void addFigureTable(PageBuilder& builder, const DesignReport& report) {
    const DerivedQuantities& derived = report.screen.derived;
    const IlluminationFigures& light = report.illumination;
    std::vector<std::pair<std::string, std::string>> rows{
        {objectiveLabel(report.design), screenLength(report.glass.objectiveDistance)},
        {"eff", screenEffective(report.glass)},
        {"f/", fieldText(derived.focalRatio, ScreenField::TwoDecimals)},
        {"FOV", fieldText(derived.fieldOfView, ScreenField::TwoDecimals) + "°"},
        {"100 % lit field", litFieldText(light.full)},
        {"75 % lit field", litFieldText(light.threeQuarters)},
        {"50 % lit field", litFieldText(light.half)},
        {"light at stop edge", percentText(light.stopEdge.fraction)},
        {"reflections", reflectionsText(report.reflection)}};
    // A mirror puts no glass in the path: no index and no focus shift to show.
    if (report.glass.reflection != Reflection::NoGlass) {
        rows.insert(rows.end() - 1,
                    {{"glass", report.glass.kind == GlassKind::GivenIndex
                                   ? report.glass.name
                                   : report.glass.name + ", n " + fixedText(report.glass.index, 4)},
                     {"focus shift", millimetres(report.glass.focusShiftMm, 2)}});
    } else {
        rows.insert(rows.end() - 1, {"glass", "none (a mirror)"});
    }
    if (report.reflection.kind != PrismKind::Mirror) {
        rows.push_back(
            {"kept on axis / at edge", percentText(report.reflection.chosenGlass.onAxis) + " / " +
                                           percentText(report.reflection.chosenGlass.atStopEdge)});
    }
    rows.push_back({report.reflection.kind == PrismKind::Mirror ? "mirror coating passes"
                                                                : "surfaces and glass pass",
                    percentText(report.transmission.transmitted)});
    for (const EyepieceFigures& eyepiece : report.eyepieces) {
        rows.push_back({"eyepiece " + trimmedText(eyepiece.eyepiece.focalLengthMm, 1) + " mm",
                        trimmedText(eyepiece.magnification, 1) + "×, pupil " +
                            millimetres(eyepiece.exitPupilMm, 2)});
    }
    builder.text({tableLeftPx, tableTopPx - 15.0}, "Figures", 15.0, black, TextAnchor::Start,
                 TextWeight::Bold);
    // Many eyepieces draw the rows closer, down to tightestRowPx; those that
    // still find no room are left to the text report, which lists them all.
    // The figures above them never run short of room.
    const double firstBaselineY = tableTopPx + 10.0;
    const double lastBaselineY =
        pageHeightPx - tableBottomPx - (light.stopWiderThanFullField ? warningRowPx : 0.0);
    const auto fitting =
        static_cast<std::size_t>((lastBaselineY - firstBaselineY) / tightestRowPx) + 1;
    if (rows.size() > fitting) {
        const std::size_t leftOut = rows.size() - fitting + 1;
        rows.resize(fitting - 1);
        rows.push_back({"and " + std::to_string(leftOut) + " more eyepieces", "in the text"});
    }
    const double rowPx = rows.size() > 1
                             ? std::min(tableRowPx, (lastBaselineY - firstBaselineY) /
                                                        static_cast<double>(rows.size() - 1))
                             : tableRowPx;
    double baselineY = firstBaselineY;
    for (const auto& [label, value] : rows) {
        builder.text({tableLeftPx, baselineY}, label, 13.0, darkGrey);
        builder.text({pageWidthPx - marginPx, baselineY}, value, 13.0, black, TextAnchor::End);
        baselineY += rowPx;
    }
    if (light.stopWiderThanFullField) {
        builder.text({tableLeftPx, baselineY - rowPx + warningRowPx},
                     "The field stop is wider than the 100 % field.", 12.0, stopRed);
    }
}

}  // namespace

Page reportPage(const DesignReport& report) {
    Page page;
    page.widthPx = pageWidthPx;
    page.heightPx = pageHeightPx;
    PageBuilder builder(page);
    const Design& design = report.design;
    builder.text({marginPx, 34.0},
                 report.file + ": " + design.prismName + ", " +
                     fieldText(design.objectiveDiameter, ScreenField::Length) +
                     " mm objective, f/" +
                     fieldText(report.screen.derived.focalRatio, ScreenField::TwoDecimals),
                 20.0, black, TextAnchor::Start, TextWeight::Bold);
    const double panelWidthPx = screenWidthPx * panelScale;
    const std::string glassNote =
        report.glass.kind == GlassKind::ProgramRule ? "" : " (glass: " + report.glass.name + ")";
    addDiagramPanel(builder, report,
                    {RayView::Axial,
                     {marginPx, panelTopPx},
                     panelScale,
                     "Axial view, unfolded",
                     "rays to the centre of the field stop" + glassNote});
    addDiagramPanel(builder, report,
                    {RayView::FieldEdge,
                     {marginPx + panelWidthPx + panelGapPx, panelTopPx},
                     panelScale,
                     "Field-edge view, unfolded",
                     "rays to the upper edge of the field stop" + glassNote});
    addIlluminationPlot(builder, report, {plotLeftPx, plotTopPx}, plotWidthPx, plotHeightPx);
    appendExitPupilItems(report.exitPupil,
                         {{pupilBoxLeftPx, pupilBoxTopPx}, pupilBoxWidthPx, pupilBoxHeightPx},
                         page.items);
    addFigureTable(builder, report);
    return page;
}

}  // namespace lumepath::report
