// A diagram panel. The lines and circles are the main screen's own, scaled
// into the page; the page adds only what the screen cannot show: which parts
// of the rays a face stops, and the lengths under the side view.
#include "report/output/page_diagram.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "report/output/blocked_rays.h"
#include "report/output/page_apertures.h"
#include "report/output/page_dimensions.h"

namespace lumepath::report {

namespace {

constexpr double legendTopPx = 62.0;
constexpr double legendRowPx = 16.0;
// From the lowest element of the side view down to its dimension line, and
// the room kept at the panel's foot for the dimensions and the scale bar.
constexpr double dimensionDropPx = 24.0;
constexpr double dimensionsFromFootPx = 48.0;
constexpr double scaleBarFromFootPx = 24.0;

// The main screen's palette entries the diagram uses, darkened for a white page.
Colour paletteColour(int index) {
    switch (index) {
        case palette::cyan:  // the objective and its cone
            return {0, 150, 165};
        case palette::grey:  // the prism's edges
            return {125, 125, 125};
        case palette::lightBlue:  // the rear face, or the diagonal
            return {40, 70, 225};
        case palette::lightGreen:  // the front face
            return {20, 155, 50};
        case palette::lightRed:  // field stop, axis and chief ray
            return {220, 40, 40};
        default:
            return pageColour::black;
    }
}

struct LegendEntry {
    Colour colour;
    Stroke stroke;
    const char* label;
};

std::vector<LegendEntry> legendEntries(const DesignReport& report, bool someRayStopped) {
    std::vector<LegendEntry> entries{
        {paletteColour(palette::cyan), Stroke::Solid, "objective and its cone"}};
    if (isMirrorDesign(report.design)) {
        entries.push_back({paletteColour(palette::lightBlue), Stroke::Solid, "diagonal"});
    } else {
        entries.push_back({paletteColour(palette::lightGreen), Stroke::Solid, "front face"});
        entries.push_back({paletteColour(palette::lightBlue), Stroke::Solid, "rear face"});
    }
    entries.push_back(
        {paletteColour(palette::lightRed), Stroke::Solid, "field stop, axis, chief ray"});
    if (!report.glass.apertures.empty()) {
        entries.push_back({apertureViolet, Stroke::Solid, "apertures A1, ... (--aperture)"});
    }
    if (someRayStopped) {
        entries.push_back(
            {paletteColour(palette::cyan), Stroke::Dashed, "ray beyond the face that stops it"});
    }
    return entries;
}

void addLegend(PageBuilder& builder, PagePoint corner, const std::vector<LegendEntry>& entries) {
    double baselineY = corner.y + legendTopPx;
    for (const LegendEntry& entry : entries) {
        builder.line({corner.x + 10.0, baselineY - 4.0}, {corner.x + 30.0, baselineY - 4.0},
                     entry.colour, 2.0, entry.stroke);
        builder.text({corner.x + 36.0, baselineY}, entry.label, 11.0, pageColour::darkGrey);
        baselineY += legendRowPx;
    }
}

}  // namespace

void addDiagramPanel(PageBuilder& builder, const DesignReport& report, const DiagramPanel& panel) {
    const double widthPx = screenWidthPx * panel.scale;
    const double heightPx = screenHeightPx * panel.scale;
    const PanelMapping mapping{panel.corner, panel.scale};
    // The panels follow the chosen glass, as the table beside them does: a
    // page whose diagram put the objective where the main program's rule
    // does while its table gives the glass's distance would contradict
    // itself. With the program's rule the record is the main screen's own.
    const std::vector<LayoutPrimitive> layout =
        layoutPrimitives(report.design, report.glass.derived, panel.view);
    const std::vector<PanelPrimitive> marked = markBlockedRays(layout);
    const bool someRayStopped = std::any_of(marked.begin(), marked.end(), [](const auto& item) {
        const auto* piece = std::get_if<RayPiece>(&item);
        return piece != nullptr && piece->stroke == Stroke::Dashed;
    });

    builder.item(
        PageRect{panel.corner, widthPx, heightPx, pageColour::panelShade, pageColour::frameGrey});
    builder.text({panel.corner.x + 10.0, panel.corner.y + 22.0}, panel.title, 15.0,
                 pageColour::black, TextAnchor::Start, TextWeight::Bold);
    builder.text({panel.corner.x + 10.0, panel.corner.y + 40.0}, panel.subtitle, 12.0,
                 pageColour::darkGrey);

    builder.item(PageClip{panel.corner, widthPx, heightPx});
    for (const PanelPrimitive& primitive : marked) {
        if (const auto* piece = std::get_if<RayPiece>(&primitive)) {
            builder.line(mapping.toPage(piece->x1, piece->y1), mapping.toPage(piece->x2, piece->y2),
                         paletteColour(piece->paletteIndex),
                         piece->stroke == Stroke::Dashed ? 1.0 : 1.4, piece->stroke);
        } else {
            const auto& circle = std::get<LayoutCircle>(primitive);
            builder.item(PageCircle{mapping.toPage(circle.x, circle.y), circle.radius * panel.scale,
                                    paletteColour(circle.paletteIndex), 1.4});
        }
    }
    const std::optional<SideViewMarks> marks = sideViewMarks(layout);
    addApertureMarks(builder, report, panel.view, marks, mapping);
    if (marks) {
        const double lowestY = std::max({marks->objective.bottom, marks->front.bottom,
                                         marks->rear.bottom, marks->stop.bottom}) *
                                   panel.scale +
                               panel.corner.y;
        const double footY = panel.corner.y + heightPx;
        addSideDimensions(builder, report, *marks, mapping,
                          std::min(lowestY + dimensionDropPx, footY - dimensionsFromFootPx));
        addScaleBar(
            builder, report, *marks, mapping,
            PagePoint{mapping.toPage(marks->objective.x, 0.0f).x, footY - scaleBarFromFootPx});
    }
    builder.item(PageClipEnd{});
    // After the picture, so that a design whose cone fills the panel still
    // has its legend readable on top.
    addLegend(builder, panel.corner, legendEntries(report, someRayStopped));
}

}  // namespace lumepath::report
