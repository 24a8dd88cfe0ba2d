// Lays out the report page: the two diagram panels across the top, the
// illumination plot, the room kept for the exit-pupil picture and the table
// of figures below. The panels replay the main screen's own lines and
// circles, scaled into the page; nothing of the light path is drawn here
// from formulas of the page's own.
#include "report/page.h"

#include "report/figure_text.h"
#include "report/page_builder.h"
#include "report/page_curve.h"
#include "report/page_diagram.h"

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

// Kept free beside the curve, level with its frame, for a picture of the
// exit pupil: 200 x 200 page pixels from x 600.
[[maybe_unused]] constexpr double pupilBoxLeftPx = 600.0;
[[maybe_unused]] constexpr double pupilBoxSizePx = 200.0;

constexpr double tableLeftPx = 836.0;
constexpr double tableTopPx = 505.0;
constexpr double tableRowPx = 21.0;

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
        {"glass", report.glass.kind == GlassKind::GivenIndex
                      ? report.glass.name
                      : report.glass.name + ", n " + fixedText(report.glass.index, 4)},
        {"focus shift", millimetres(report.glass.focusShiftMm, 2)},
        {"reflection at 45°", reflectionWord(report.glass.reflection)}};
    for (const EyepieceFigures& eyepiece : report.eyepieces) {
        rows.push_back({"eyepiece " + fixedText(eyepiece.eyepiece.focalLengthMm, 1) + " mm",
                        fixedText(eyepiece.magnification, 1) + "x, pupil " +
                            millimetres(eyepiece.exitPupilMm, 2)});
    }
    builder.text({tableLeftPx, tableTopPx - 15.0}, "Figures", 15.0, black, TextAnchor::Start,
                 TextWeight::Bold);
    double baselineY = tableTopPx + 10.0;
    for (const auto& [label, value] : rows) {
        builder.text({tableLeftPx, baselineY}, label, 13.0, darkGrey);
        builder.text({pageWidthPx - marginPx, baselineY}, value, 13.0, black, TextAnchor::End);
        baselineY += tableRowPx;
    }
    if (light.stopWiderThanFullField) {
        builder.text({tableLeftPx, baselineY + 6.0},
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
    addDiagramPanel(builder, report,
                    {RayView::Axial,
                     {marginPx, panelTopPx},
                     panelScale,
                     "Axial view, unfolded",
                     "rays to the centre of the field stop"});
    addDiagramPanel(builder, report,
                    {RayView::FieldEdge,
                     {marginPx + panelWidthPx + panelGapPx, panelTopPx},
                     panelScale,
                     "Field-edge view, unfolded",
                     "rays to the upper edge of the field stop"});
    addIlluminationPlot(builder, report, {plotLeftPx, plotTopPx}, plotWidthPx, plotHeightPx);
    addFigureTable(builder, report);
    return page;
}

}  // namespace lumepath::report
