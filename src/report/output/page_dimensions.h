// The side view's lengths on the page: a dimension line for each stretch of
// the unfolded path (objective to prism, glass path, prism to field stop) and
// a scale bar in millimetres.
#pragma once

#include <optional>
#include <vector>

#include "report/model/design_report.h"
#include "report/output/page_builder.h"

namespace lumepath::report {

// Where the side view drew an element: its x and the two ends of its line.
struct SideMark {
    float x;
    float bottom;
    float top;
};

// The objective, the two faces and the field stop as the main screen's
// diagram draws them, in its own pixels: the objective is the first vertical
// line in its colour, the faces and the stop the first vertical lines in
// theirs after it (the end-on view, drawn before, has a vertical line of the
// stop's colour in its cross).
struct SideViewMarks {
    SideMark objective;
    SideMark front;
    SideMark rear;
    SideMark stop;
};
std::optional<SideViewMarks> sideViewMarks(const std::vector<LayoutPrimitive>& layout);

// The panel's mapping from the screen's pixels to the page's.
struct PanelMapping {
    PagePoint corner;
    double scale;
    PagePoint toPage(float x, float y) const {
        return {corner.x + x * scale, corner.y + y * scale};
    }
};

// Dimension lines at rowY (page pixels) under the elements, with extension
// lines down from each element; a stretch of no length is left out.
void addSideDimensions(PageBuilder& builder, const DesignReport& report, const SideViewMarks& marks,
                       const PanelMapping& mapping, double rowY);

// A bar of a round length, about a fifth of the path or less, starting at
// `start` (its top left, page pixels).
void addScaleBar(PageBuilder& builder, const DesignReport& report, const SideViewMarks& marks,
                 const PanelMapping& mapping, PagePoint start);

}  // namespace lumepath::report
