// The light-path picture. The end-on view draws the cone and the two
// apertures as angles to one scale; the side view unfolds the path so that
// the objective stands at x 20 and the focus on the field stop at x 620.
// Every named length and every crossing point is a float, worked out in
// double from floats and rounded once, so the pixels follow the numbers
// exactly; the Screen rounds the floats to whole pixels.
#include "display/diagram.h"

#include "core/single_precision.h"

namespace lumepath {

namespace {

constexpr int cyan = 3;
constexpr int grey = 8;  // the light grey set into entry 8 at start-up
constexpr int lightBlue = 9;
constexpr int lightGreen = 10;
constexpr int lightRed = 12;

constexpr float endOnCentreX = 400.0f;
constexpr float endOnCentreY = 120.0f;
constexpr float crossHalfLengthPx = 2.0f;

constexpr float axisY = 300.0f;
constexpr float objectiveX = 20.0f;
constexpr float fieldStopX = 620.0f;
// The folded path from the objective to the focus always spans this width.
constexpr float focusPathPx = 600.0f;
// The axial beam aims a thousandth of a pixel above the axis, which rounds
// onto the axis row.
constexpr float axialImageHeightPx = 0.001f;

// The side view's lengths in pixels, one scale for both directions.
struct SideViewScale {
    float scale;  // pixels per millimetre
    float objective;
    float focalLength;
    float stopDistance;
    float fieldStop;
    float thickness;
    float frontAperture;
    float rearAperture;
    float objectiveDistance;
};

SideViewScale scaleSideView(const Design& design, const DerivedQuantities& derived) {
    const float s = storeSingle(checkedQuotient(focusPathPx, derived.focusPathLength));
    const auto toPixels = [s](float millimetres) {
        return storeSingle(static_cast<double>(millimetres) * s);
    };
    return {s,
            toPixels(design.objectiveDiameter),
            toPixels(design.objectiveFocalLength),
            toPixels(design.stopDistance),
            toPixels(design.fieldStopDiameter),
            toPixels(design.prismThickness),
            toPixels(design.frontAperture),
            toPixels(design.rearAperture),
            toPixels(derived.objectiveDistance)};
}

class DiagramTracer {
  public:
    explicit DiagramTracer(const std::function<void(const DiagramPrimitive&)>& draw)
        : draw_(draw) {}

    void line(float x1, float y1, float x2, float y2, int colour) const {
        draw_(DiagramLine{x1, y1, x2, y2, colour});
    }
    void circle(float x, float y, float radius, int colour) const {
        draw_(DiagramCircle{x, y, radius, colour});
    }

  private:
    const std::function<void(const DiagramPrimitive&)>& draw_;
};

void traceEndOnView(const DiagramTracer& tracer, const DerivedQuantities& derived) {
    tracer.circle(endOnCentreX, endOnCentreY, derived.coneCircleRadius, cyan);
    tracer.line(endOnCentreX - crossHalfLengthPx, endOnCentreY, endOnCentreX + crossHalfLengthPx,
                endOnCentreY, lightRed);
    tracer.line(endOnCentreX, endOnCentreY - crossHalfLengthPx, endOnCentreX,
                endOnCentreY + crossHalfLengthPx, lightRed);
    tracer.circle(storeSingle(static_cast<double>(endOnCentreX) + derived.frontCircleOffset),
                  endOnCentreY, derived.frontCircleRadius, lightGreen);
    tracer.circle(storeSingle(static_cast<double>(endOnCentreX) + derived.rearCircleOffset),
                  endOnCentreY, derived.rearCircleRadius, lightBlue);
}

}  // namespace

void traceDiagram(const Design& design, const ViewState& view, const DerivedQuantities& derived,
                  const std::function<void(const DiagramPrimitive&)>& draw) {
    const DiagramTracer tracer(draw);
    traceEndOnView(tracer, derived);

    const SideViewScale px = scaleSideView(design, derived);
    const double axis = axisY;
    const double d = px.objective;
    const double f = px.focalLength;
    const double l = px.stopDistance;
    const double w = px.fieldStop;
    const double t = px.thickness;
    const double a = px.frontAperture;
    const double b = px.rearAperture;
    const double q = px.objectiveDistance;
    const bool mirror = isMirrorDesign(design);
    const bool fieldEdge = view.raysShown < 0;

    // The outline: objective, field stop, and the prism as a block between
    // its front face at 20 + q and its rear face at 20 + q + t.
    const float objectiveTop = storeSingle(axis - d / 2.0);
    const float objectiveBottom = storeSingle(axis + d / 2.0);
    const float fieldStopTop = storeSingle(axis - w / 2.0);
    const float fieldStopBottom = storeSingle(axis + w / 2.0);
    const float frontX = storeSingle(objectiveX + q);
    const float rearX = storeSingle(objectiveX + q + t);
    const float frontTop = storeSingle(axis - a / 2.0);
    const float frontBottom = storeSingle(axis + a / 2.0);
    const float rearTop = storeSingle(axis - b / 2.0);
    const float rearBottom = storeSingle(axis + b / 2.0);

    tracer.line(objectiveX, objectiveTop, objectiveX, objectiveBottom, cyan);
    tracer.line(fieldStopX, fieldStopTop, fieldStopX, fieldStopBottom, lightRed);
    tracer.line(frontX, frontTop, rearX, rearTop, grey);
    tracer.line(frontX, frontBottom, rearX, rearBottom, grey);
    tracer.line(frontX, frontTop, frontX, frontBottom, lightGreen);
    tracer.line(rearX, rearTop, rearX, rearBottom, lightBlue);
    if (mirror) {
        // The diagonal's clear aperture, seen along the axis.
        tracer.circle(rearX, axisY, storeSingle(b / 2.0), lightBlue);
    }

    // The rim rays. In front of the prism they aim at the image point of the
    // bare objective, 20 + f; behind it they end at the true image point on
    // the field stop, having the height there that they would have had l in
    // front of that first point. Inside the glass they join the two faces.
    const double h = fieldEdge ? static_cast<double>(storeSingle(w / 2.0)) : axialImageHeightPx;
    const double imageY = axis - h;
    const float imagePointY = storeSingle(imageY);
    if (mirror) {
        // No glass: the rays run straight to the image point, which for a
        // mirror is taken on the axis or on the upper edge of the stop.
        const float endY = fieldEdge ? fieldStopTop : axisY;
        tracer.line(objectiveX, objectiveTop, fieldStopX, endY, cyan);
        tracer.line(objectiveX, objectiveBottom, fieldStopX, endY, cyan);
    } else {
        const float upperFrontY = storeSingle(imageY - checkedQuotient((d / 2.0 - h) * (f - q), f));
        const float lowerFrontY = storeSingle(imageY + checkedQuotient((d / 2.0 + h) * (f - q), f));
        const float upperRearY = storeSingle(imageY + checkedQuotient((h - d / 2.0) * l, f));
        const float lowerRearY = storeSingle(imageY + checkedQuotient((d / 2.0 + h) * l, f));
        tracer.line(objectiveX, objectiveTop, frontX, upperFrontY, cyan);
        tracer.line(objectiveX, objectiveBottom, frontX, lowerFrontY, cyan);
        tracer.line(frontX, upperFrontY, rearX, upperRearY, cyan);
        tracer.line(frontX, lowerFrontY, rearX, lowerRearY, cyan);
        tracer.line(rearX, upperRearY, fieldStopX, imagePointY, cyan);
        tracer.line(rearX, lowerRearY, fieldStopX, imagePointY, cyan);
    }

    if (!fieldEdge) {
        tracer.line(objectiveX, axisY, fieldStopX, axisY, lightRed);
        return;
    }
    // The chief ray from the objective's centre to the upper edge of the
    // field stop, with the same bend at the two faces as the rim rays.
    const double chiefSlope = checkedQuotient(w, 2.0 * f);
    const float chiefFrontY = storeSingle(axis - chiefSlope * q);
    const float chiefRearY = storeSingle((axis - w / 2.0) + chiefSlope * l);
    tracer.line(objectiveX, axisY, frontX, chiefFrontY, lightRed);
    tracer.line(frontX, chiefFrontY, rearX, chiefRearY, lightRed);
    tracer.line(rearX, chiefRearY, fieldStopX, fieldStopTop, lightRed);
}

std::vector<DiagramPrimitive> diagramPrimitives(const Design& design, const ViewState& view,
                                                const DerivedQuantities& derived) {
    std::vector<DiagramPrimitive> primitives;
    traceDiagram(design, view, derived, [&primitives](const DiagramPrimitive& primitive) {
        primitives.push_back(primitive);
    });
    return primitives;
}

void drawDiagram(Screen& screen, const Design& design, const ViewState& view,
                 const DerivedQuantities& derived) {
    // Each primitive goes to the Screen as soon as it is made, so a failure
    // further on leaves everything before it on the picture.
    traceDiagram(design, view, derived, [&screen](const DiagramPrimitive& primitive) {
        if (const auto* line = std::get_if<DiagramLine>(&primitive)) {
            screen.drawLine(line->x1, line->y1, line->x2, line->y2, line->colour);
        } else {
            const auto& circle = std::get<DiagramCircle>(primitive);
            screen.drawCircle(circle.x, circle.y, circle.radius, circle.colour);
        }
    });
}

}  // namespace lumepath
