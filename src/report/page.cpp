// Lays out the report page. The two diagram panels replay the main screen's
// own lines and circles, scaled into the page; nothing of the light path is
// drawn here from formulas of the page's own.
#include "report/page.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "report/figure_text.h"

namespace lumepath::report {

namespace {

constexpr double pageWidthPx = 1000.0;
constexpr double pageHeightPx = 800.0;
constexpr double marginPx = 20.0;

constexpr double panelScale = 0.72;
constexpr double panelTopPx = 50.0;
constexpr double panelGapPx = 18.0;

constexpr double plotLeftPx = 75.0;
constexpr double plotTopPx = 450.0;
constexpr double plotWidthPx = 520.0;
constexpr double plotHeightPx = 270.0;

constexpr double tableLeftPx = 650.0;
constexpr double tableTopPx = 445.0;
constexpr double tableRowPx = 21.0;

// The curve runs a quarter past the field stop's edge, or a tenth past the
// 50 % edge when that lies further out.
constexpr int plotSteps = 200;
constexpr double plotPastStop = 1.25;
constexpr double plotPastHalfLight = 1.1;

constexpr Colour black{0, 0, 0};
constexpr Colour darkGrey{80, 80, 80};
constexpr Colour frameGrey{170, 170, 170};
constexpr Colour gridGrey{150, 150, 150};
constexpr Colour panelShade{248, 248, 250};
constexpr Colour curveBlue{20, 60, 170};
constexpr Colour stopRed{210, 40, 40};

// The main screen's palette entries the diagram uses, darkened for a white page.
Colour paletteColour(int index) {
    switch (index) {
        case palette::cyan:  // the objective and its cone
            return {0, 150, 165};
        case palette::grey:  // the prism's edges
            return {125, 125, 125};
        case palette::lightBlue:  // the rear face
            return {40, 70, 225};
        case palette::lightGreen:  // the front face
            return {20, 155, 50};
        case palette::lightRed:  // field stop, axis and chief ray
            return {220, 40, 40};
        default:
            return black;
    }
}

class PageBuilder {
  public:
    explicit PageBuilder(Page& page) : page_(page) {}

    void line(PagePoint from, PagePoint to, Colour colour, double widthPx = 1.0,
              Stroke stroke = Stroke::Solid) {
        page_.items.emplace_back(PageLine{from, to, colour, widthPx, stroke});
    }
    void text(PagePoint anchor, std::string text, double sizePx, Colour colour = black,
              TextAnchor alignment = TextAnchor::Start, TextWeight weight = TextWeight::Normal) {
        page_.items.emplace_back(
            PageText{anchor, std::move(text), sizePx, alignment, weight, colour});
    }
    void item(PageItem item) { page_.items.push_back(std::move(item)); }

  private:
    Page& page_;
};

void addDiagramPanel(PageBuilder& builder, const DesignReport& report, RayView view,
                     PagePoint corner, const std::string& title, const std::string& subtitle) {
    const double widthPx = screenWidthPx * panelScale;
    const double heightPx = screenHeightPx * panelScale;
    builder.item(PageRect{corner, widthPx, heightPx, panelShade, frameGrey});
    builder.text({corner.x + 10.0, corner.y + 22.0}, title, 15.0, black, TextAnchor::Start,
                 TextWeight::Bold);
    builder.text({corner.x + 10.0, corner.y + 40.0}, subtitle, 12.0, darkGrey);
    const std::array<std::pair<int, const char*>, 4> legend{
        {{palette::cyan, "objective and its cone"},
         {palette::lightGreen, "front face"},
         {palette::lightBlue, "rear face"},
         {palette::lightRed, "field stop, axis, chief ray"}}};
    double legendY = corner.y + 62.0;
    for (const auto& [index, label] : legend) {
        builder.line({corner.x + 10.0, legendY - 4.0}, {corner.x + 30.0, legendY - 4.0},
                     paletteColour(index), 2.0);
        builder.text({corner.x + 36.0, legendY}, label, 11.0, darkGrey);
        legendY += 16.0;
    }
    const auto toPage = [corner](float x, float y) {
        return PagePoint{corner.x + x * panelScale, corner.y + y * panelScale};
    };
    builder.item(PageClip{corner, widthPx, heightPx});
    for (const LayoutPrimitive& primitive :
         layoutPrimitives(report.design, report.screen.derived, view)) {
        if (const auto* segment = std::get_if<LayoutLine>(&primitive)) {
            builder.line(toPage(segment->x1, segment->y1), toPage(segment->x2, segment->y2),
                         paletteColour(segment->paletteIndex), 1.4);
        } else {
            const auto& circle = std::get<LayoutCircle>(primitive);
            builder.item(PageCircle{toPage(circle.x, circle.y), circle.radius * panelScale,
                                    paletteColour(circle.paletteIndex), 1.4});
        }
    }
    builder.item(PageClipEnd{});
}

// A tick step of 1, 2 or 5 times a power of ten giving at most eight ticks.
double tickStep(double range) {
    const double rough = range / 8.0;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= rough) {
            return factor * power;
        }
    }
    return 10.0 * power;
}

void addIlluminationPlot(PageBuilder& builder, const DesignReport& report) {
    const IlluminationFigures& light = report.illumination;
    const double stopRadiusMm = report.design.fieldStopDiameter / 2.0;
    const double reachMm = storedFigure(
        std::max(plotPastStop * stopRadiusMm, plotPastHalfLight * light.half.diameterMm / 2.0));
    const auto toPage = [reachMm](double heightMm, double percent) {
        return PagePoint{plotLeftPx + heightMm / reachMm * plotWidthPx,
                         plotTopPx + plotHeightPx * (1.0 - percent / 100.0)};
    };

    builder.text({plotLeftPx - 55.0, plotTopPx - 20.0}, "Illumination across the field", 15.0,
                 black, TextAnchor::Start, TextWeight::Bold);
    builder.item(
        PageRect{{plotLeftPx, plotTopPx}, plotWidthPx, plotHeightPx, std::nullopt, frameGrey});
    for (int percent = 0; percent <= 100; percent += 25) {
        const PagePoint left = toPage(0.0, percent);
        builder.text({left.x - 6.0, left.y + 4.0}, std::to_string(percent) + " %", 11.0, darkGrey,
                     TextAnchor::End);
    }
    const double step = tickStep(reachMm);
    for (double tick = 0.0; tick <= reachMm + 1e-9; tick += step) {
        const PagePoint bottom = toPage(tick, 0.0);
        builder.line(bottom, {bottom.x, bottom.y + 4.0}, darkGrey);
        builder.text({bottom.x, bottom.y + 17.0}, fixedText(tick, step < 1.0 ? 1 : 0), 11.0,
                     darkGrey, TextAnchor::Middle);
    }
    builder.text({plotLeftPx + plotWidthPx / 2.0, plotTopPx + plotHeightPx + 34.0},
                 "height in the field-stop plane (mm)", 12.0, darkGrey, TextAnchor::Middle);

    for (const auto& [percent, field] :
         {std::pair{100, light.full}, std::pair{75, light.threeQuarters},
          std::pair{50, light.half}}) {
        builder.line(toPage(0.0, percent), toPage(reachMm, percent), gridGrey, 1.0, Stroke::Dashed);
        const double edgeMm = field.diameterMm / 2.0;
        if (edgeMm > 0.0 && edgeMm <= reachMm) {
            const PagePoint crossing = toPage(edgeMm, percent);
            builder.item(PageCircle{crossing, 3.0, curveBlue, 1.2});
        }
    }
    const PagePoint stopTop = toPage(stopRadiusMm, 100.0);
    builder.line(toPage(stopRadiusMm, 0.0), stopTop, stopRed, 1.4, Stroke::Dashed);
    builder.text({stopTop.x - 4.0, stopTop.y + 14.0}, "edge of field stop", 11.0, stopRed,
                 TextAnchor::End);

    const BeamGeometry beam = beamGeometry(report.design, report.glass);
    PagePolyline curve{{}, curveBlue, 2.0};
    for (int step = 0; step <= plotSteps; ++step) {
        const IlluminationPoint point = illuminationAt(beam, reachMm * step / plotSteps);
        curve.points.push_back(toPage(point.heightMm, 100.0 * point.fraction));
    }
    builder.item(std::move(curve));
}

// The objective distance and eff are the chosen glass's, as every other
// figure of the table is; with the main program's rule they are the screen's.
void addFigureTable(PageBuilder& builder, const DesignReport& report) {
    const DerivedQuantities& derived = report.screen.derived;
    const IlluminationFigures& light = report.illumination;
    std::vector<std::pair<std::string, std::string>> rows{
        {objectiveLabel(report.design), screenLength(report.glass.objectiveDistance)},
        {"eff", screenEffective(report.glass)},
        {"f/", screenText(derived.focalRatio, ScreenField::TwoDecimals)},
        {"FOV", screenText(derived.fieldOfView, ScreenField::TwoDecimals) + "°"},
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
    builder.text({marginPx, 32.0},
                 report.file + ": " + design.prismName + ", " +
                     screenText(design.objectiveDiameter, ScreenField::Length) +
                     " mm objective, f/" +
                     screenText(report.screen.derived.focalRatio, ScreenField::TwoDecimals),
                 20.0, black, TextAnchor::Start, TextWeight::Bold);
    const double panelWidthPx = screenWidthPx * panelScale;
    addDiagramPanel(builder, report, RayView::Axial, {marginPx, panelTopPx}, "Axial view",
                    "rays to the centre of the field stop");
    addDiagramPanel(builder, report, RayView::FieldEdge,
                    {marginPx + panelWidthPx + panelGapPx, panelTopPx}, "Field-edge view",
                    "rays to the upper edge of the field stop");
    addIlluminationPlot(builder, report);
    addFigureTable(builder, report);
    return page;
}

}  // namespace lumepath::report
