// Dimension lines and the scale bar under the unfolded side view. The
// lengths written are the design's own figures; their ends are the lines the
// main screen drew, so the dimensions sit exactly on the picture.
#include "report/output/page_dimensions.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "report/output/figure_text.h"
#include "report/output/page_ticks.h"

namespace lumepath::report {

namespace {

// The drawn labels and the width estimate in addDimension share this size, so changing it moves
// the fit test along with the text.
constexpr double labelSizePx = 11.0;
constexpr double arrowPx = 5.0;
constexpr double extensionGapPx = 3.0;
constexpr double extensionPastPx = 4.0;

// The two x values are compared exactly, so a line that leans by a fraction of a pixel does not
// count. Other kinds of primitive give a null pointer and are turned down before it is read.
bool isVerticalIn(const LayoutPrimitive& primitive, int paletteIndex) {
    const auto* line = std::get_if<LayoutLine>(&primitive);
    return line != nullptr && line->x1 == line->x2 && line->paletteIndex == paletteIndex;
}

// y grows downwards, so the larger y is the bottom. Taking the max and min makes the result the
// same whichever end the line was drawn from.
SideMark markOf(const LayoutLine& line) {
    return {line.x1, std::max(line.y1, line.y2), std::min(line.y1, line.y2)};
}

// One stretch: a line with an arrowhead at each end and its length written
// above it, or below it when the stretch is too short for the text.
void addDimension(PageBuilder& builder, double fromX, double toX, double rowY,
                  const std::string& label) {
    using pageColour::darkGrey;
    builder.line({fromX, rowY}, {toX, rowY}, darkGrey, 0.8);
    // Each head takes at most half the stretch, so the two never cross: a 6 px stretch gets heads
    // of 3 px instead of 5.
    const double arrowX = std::min(arrowPx, (toX - fromX) / 2.0);
    // The direction points from each tip into the stretch, which keeps both heads inside it.
    for (const auto& [tipX, direction] : {std::pair{fromX, 1.0}, std::pair{toX, -1.0}}) {
        builder.line({tipX, rowY}, {tipX + direction * arrowX, rowY - 2.5}, darkGrey, 0.8);
        builder.line({tipX, rowY}, {tipX + direction * arrowX, rowY + 2.5}, darkGrey, 0.8);
    }
    // The text needs 4 px to spare: a label estimated at 30 px goes above the line only from a
    // stretch of 34 px on.
    const bool fits = textWidthEstimatePx(label, labelSizePx) + 4.0 <= toX - fromX;
    builder.text({(fromX + toX) / 2.0, fits ? rowY - 4.0 : rowY + 13.0}, label, labelSizePx,
                 pageColour::black, TextAnchor::Middle);
}

}  // namespace

// One pass in drawing order, so the result depends on the order of the layout as well as on its
// colours. A mark once set is never overwritten, and later lines of that colour are passed over.
std::optional<SideViewMarks> sideViewMarks(const std::vector<LayoutPrimitive>& layout) {
    std::optional<SideMark> objective;
    std::optional<SideMark> front;
    std::optional<SideMark> rear;
    std::optional<SideMark> stop;
    for (const LayoutPrimitive& primitive : layout) {
        const auto* line = std::get_if<LayoutLine>(&primitive);
        if (line == nullptr) {
            continue;
        }
        // Until the objective is found, lines of the other colours are dropped, which is what
        // keeps out the end-on view drawn earlier. The objective's own line also ends its turn
        // here.
        if (!objective) {
            if (isVerticalIn(primitive, palette::cyan)) {
                objective = markOf(*line);
            }
            continue;
        }
        if (!front && isVerticalIn(primitive, palette::lightGreen)) {
            front = markOf(*line);
        } else if (!rear && isVerticalIn(primitive, palette::lightBlue)) {
            rear = markOf(*line);
        } else if (!stop && isVerticalIn(primitive, palette::lightRed)) {
            stop = markOf(*line);
        }
    }
    // All four or nothing: the callers' dimensions and scale need both ends of each stretch.
    if (!objective || !front || !rear || !stop) {
        return std::nullopt;
    }
    return SideViewMarks{*objective, *front, *rear, *stop};
}

void addSideDimensions(PageBuilder& builder, const DesignReport& report, const SideViewMarks& marks,
                       const PanelMapping& mapping, double rowY) {
    const Design& design = report.design;
    for (const SideMark& mark : {marks.objective, marks.front, marks.rear, marks.stop}) {
        const PagePoint bottom = mapping.toPage(mark.x, mark.bottom);
        // With rowY at 120, a foot at 100 gets a line from 103 to 124. A foot at 117 or lower gets
        // none, as the gap already reaches the row.
        if (bottom.y + extensionGapPx < rowY) {
            builder.line({bottom.x, bottom.y + extensionGapPx}, {bottom.x, rowY + extensionPastPx},
                         pageColour::gridGrey, 0.6);
        }
    }
    // Positions come from the drawn marks and lengths from the report, so a label is never
    // measured back from pixels. The first length is the chosen glass's objective distance, not
    // the one in the screen's derived figures.
    const struct {
        SideMark from;
        SideMark to;
        float lengthMm;
    } stretches[] = {{marks.objective, marks.front, report.glass.objectiveDistance},
                     {marks.front, marks.rear, design.prismThickness},
                     {marks.rear, marks.stop, design.stopDistance}};
    for (const auto& stretch : stretches) {
        // Only x is wanted here, so the y passed to the mapping has no effect.
        const double fromX = mapping.toPage(stretch.from.x, 0.0f).x;
        const double toX = mapping.toPage(stretch.to.x, 0.0f).x;
        // This also passes over ends in reverse order, for which addDimension would work out a
        // negative arrow width.
        if (toX > fromX) {
            addDimension(builder, fromX, toX, rowY, screenLength(stretch.lengthMm));
        }
    }
}

void addScaleBar(PageBuilder& builder, const DesignReport& report, const SideViewMarks& marks,
                 const PanelMapping& mapping, PagePoint start) {
    // The objective and the stop stand the whole unfolded path apart.
    const double pathMm = report.glass.focusPathLength;
    const double pathPx =
        mapping.toPage(marks.stop.x, 0.0f).x - mapping.toPage(marks.objective.x, 0.0f).x;
    // The negated comparisons catch NaN as well as zero and negative values. The test has to come
    // before roundStep, which takes a logarithm of the length, and before the division by pathMm.
    if (!(pathMm > 0.0) || !std::isfinite(pathMm) || !(pathPx > 0.0)) {
        return;
    }
    const double barMm = roundStep(pathMm, 5);
    // The bar uses the drawing's own scale: a 1000 mm path drawn 600 px long gives a bar of 200
    // mm, 120 px wide.
    const double barPx = barMm * pathPx / pathMm;
    constexpr double barHeightPx = 5.0;
    // A ground of the panel's own shade keeps the bar readable where a wide
    // cone runs behind it.
    builder.item(PageRect{{start.x - 8.0, start.y - 4.0},
                          barPx + 40.0,
                          barHeightPx + 20.0,
                          pageColour::panelShade,
                          std::nullopt});
    // The bar is a black half and a white half of equal width, so the change of shade marks half
    // the labelled length.
    builder.item(PageRect{start, barPx / 2.0, barHeightPx, pageColour::black, pageColour::black});
    builder.item(PageRect{{start.x + barPx / 2.0, start.y},
                          barPx / 2.0,
                          barHeightPx,
                          pageColour::white,
                          pageColour::black});
    // The baseline lies 17 px below start.y, within the ground, which ends at 21 px.
    const double labelY = start.y + barHeightPx + 12.0;
    builder.text({start.x, labelY}, "0", labelSizePx, pageColour::black, TextAnchor::Middle);
    builder.text({start.x + barPx, labelY}, fixedText(barMm, stepDecimals(barMm)) + " mm",
                 labelSizePx, pageColour::black, TextAnchor::Middle);
}

}  // namespace lumepath::report
