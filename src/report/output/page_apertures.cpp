// The apertures on a diagram panel. The side view's lengths along the path
// run piecewise between the lines the main screen drew (objective, front
// face, rear face, stop), so an aperture lands between the right two; its
// height takes the objective's scale. The end-on view's circles are the
// screen's own rule: an angular radius atan(a / 2z), and in the field-edge
// view an offset atan(h / z) for the chief ray's height h there, on the
// screen's scale of 100 pixels for the widest of its own three circles.
#include "report/output/page_apertures.h"

#include <array>
#include <cmath>
#include <string>

namespace lumepath::report {

namespace {

// Where the screen centres its end-on view, and the radius of its widest
// circle.
constexpr float endOnCentreX = 400.0f;
constexpr float endOnCentreY = 120.0f;
constexpr double widestCirclePx = 100.0;
constexpr double labelSizePx = 10.0;

double sideViewX(const DesignReport& report, const SideViewMarks& marks, double fromObjectiveMm) {
    const double prismStart = report.glass.objectiveDistance;
    const double prismEnd = prismStart + report.design.prismThickness;
    const double stop = prismEnd + report.design.stopDistance;
    const std::array<std::array<double, 2>, 4> knots{{{0.0, marks.objective.x},
                                                      {prismStart, marks.front.x},
                                                      {prismEnd, marks.rear.x},
                                                      {stop, marks.stop.x}}};
    for (std::size_t knot = 1; knot < knots.size(); ++knot) {
        const auto& [fromMm, fromX] = knots[knot - 1];
        const auto& [toMm, toX] = knots[knot];
        if (fromObjectiveMm <= toMm && toMm > fromMm) {
            return fromX + (toX - fromX) * (fromObjectiveMm - fromMm) / (toMm - fromMm);
        }
    }
    return marks.stop.x;
}

}  // namespace

void addApertureMarks(PageBuilder& builder, const DesignReport& report, RayView view,
                      const std::optional<SideViewMarks>& marks, const PanelMapping& mapping) {
    const DerivedQuantities& derived = report.glass.derived;
    const double focal = report.design.objectiveFocalLength;
    for (std::size_t i = 0; i < report.glass.apertures.size(); ++i) {
        const PlacedAperture& aperture = report.glass.apertures[i];
        const std::string label = "A" + std::to_string(i + 1);
        if (marks) {
            const double axisY = 0.5 * (marks->objective.top + marks->objective.bottom);
            const double perMm = (marks->objective.bottom - marks->objective.top) /
                                 static_cast<double>(report.design.objectiveDiameter);
            const double x = sideViewX(report, *marks, aperture.fromObjectiveMm);
            const double half = 0.5 * aperture.diameterMm * perMm;
            const PagePoint top =
                mapping.toPage(static_cast<float>(x), static_cast<float>(axisY - half));
            const PagePoint bottom =
                mapping.toPage(static_cast<float>(x), static_cast<float>(axisY + half));
            builder.line(top, bottom, apertureViolet, 1.6);
            builder.text({top.x, top.y - 3.0}, label, labelSizePx, apertureViolet,
                         TextAnchor::Middle);
        }
        const double z = aperture.fromStopMm;
        const double pxPerRadian = widestCirclePx * derived.circleScale;
        const double radiusPx = std::atan(aperture.diameterMm / (2.0 * z)) * pxPerRadian;
        const double chiefHeight = (focal - z) / (2.0 * focal) * report.design.fieldStopDiameter;
        const double offsetPx =
            view == RayView::FieldEdge ? std::atan(chiefHeight / z) * pxPerRadian : 0.0;
        const PagePoint centre =
            mapping.toPage(static_cast<float>(endOnCentreX + offsetPx), endOnCentreY);
        builder.item(PageCircle{centre, radiusPx * mapping.scale, apertureViolet, 1.4});
        builder.text({centre.x + radiusPx * mapping.scale * 0.72 + 2.0,
                      centre.y - radiusPx * mapping.scale * 0.72 - 2.0},
                     label, labelSizePx, apertureViolet);
    }
}

}  // namespace lumepath::report
