// The light-path picture. The end-on view draws the cone and the two
// apertures as angles to one scale; the side view unfolds the path so that
// the objective stands at x 20 and the focus on the field stop at x 620.
// Every named length and every crossing point is a float, worked out in
// double from floats and rounded once, so the pixels follow the numbers
// exactly; the Screen rounds the floats to whole pixels.
#include "display/diagram.h"

#include "core/palette.h"
#include "core/single_precision.h"

namespace lumepath {

namespace {

using palette::cyan;
using palette::grey;  // the light grey set into entry 8 at start-up
using palette::lightBlue;
using palette::lightGreen;
using palette::lightRed;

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
    float objective;
    float focalLength;
    float stopDistance;
    float fieldStop;
    float thickness;
    float frontAperture;
    float rearAperture;
    float objectiveDistance;
};

SideViewScale scaleSideView(const DiagramInput& input) {
    const float pixelsPerMm = storeSingle(checkedQuotient(focusPathPx, input.focusPathLength));
    const auto toPixels = [pixelsPerMm](float millimetres) {
        return storeSingle(static_cast<double>(millimetres) * pixelsPerMm);
    };
    return {toPixels(input.objectiveDiameter), toPixels(input.objectiveFocalLength),
            toPixels(input.stopDistance),      toPixels(input.fieldStopDiameter),
            toPixels(input.prismThickness),    toPixels(input.frontAperture),
            toPixels(input.rearAperture),      toPixels(input.objectiveDistance)};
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

void traceEndOnView(const DiagramTracer& tracer, const DiagramInput& input) {
    tracer.circle(endOnCentreX, endOnCentreY, input.coneCircleRadius, cyan);
    tracer.line(endOnCentreX - crossHalfLengthPx, endOnCentreY, endOnCentreX + crossHalfLengthPx,
                endOnCentreY, lightRed);
    tracer.line(endOnCentreX, endOnCentreY - crossHalfLengthPx, endOnCentreX,
                endOnCentreY + crossHalfLengthPx, lightRed);
    tracer.circle(storeSingle(static_cast<double>(endOnCentreX) + input.frontCircleOffset),
                  endOnCentreY, input.frontCircleRadius, lightGreen);
    tracer.circle(storeSingle(static_cast<double>(endOnCentreX) + input.rearCircleOffset),
                  endOnCentreY, input.rearCircleRadius, lightBlue);
}

}  // namespace

void traceDiagram(const DiagramInput& input,
                  const std::function<void(const DiagramPrimitive&)>& draw) {
    const DiagramTracer tracer(draw);
    traceEndOnView(tracer, input);

    const SideViewScale sidePx = scaleSideView(input);
    const double axis = axisY;
    const double objectiveDiameter = sidePx.objective;
    const double focalLength = sidePx.focalLength;
    const double stopDistance = sidePx.stopDistance;
    const double fieldStop = sidePx.fieldStop;
    const double thickness = sidePx.thickness;
    const double frontAperture = sidePx.frontAperture;
    const double rearAperture = sidePx.rearAperture;
    const double objectiveDistance = sidePx.objectiveDistance;
    const bool mirror = input.kind == DiagramKind::Mirror;
    const bool fieldEdge = input.rays == DiagramRays::FieldEdge;

    // The outline: objective, field stop, and the prism as a block between
    // its front face at 20 + objectiveDistance and its rear face one
    // thickness further on.
    const float objectiveTop = storeSingle(axis - objectiveDiameter / 2.0);
    const float objectiveBottom = storeSingle(axis + objectiveDiameter / 2.0);
    const float fieldStopTop = storeSingle(axis - fieldStop / 2.0);
    const float fieldStopBottom = storeSingle(axis + fieldStop / 2.0);
    const float frontX = storeSingle(objectiveX + objectiveDistance);
    const float rearX = storeSingle(objectiveX + objectiveDistance + thickness);
    const float frontTop = storeSingle(axis - frontAperture / 2.0);
    const float frontBottom = storeSingle(axis + frontAperture / 2.0);
    const float rearTop = storeSingle(axis - rearAperture / 2.0);
    const float rearBottom = storeSingle(axis + rearAperture / 2.0);

    tracer.line(objectiveX, objectiveTop, objectiveX, objectiveBottom, cyan);
    tracer.line(fieldStopX, fieldStopTop, fieldStopX, fieldStopBottom, lightRed);
    tracer.line(frontX, frontTop, rearX, rearTop, grey);
    tracer.line(frontX, frontBottom, rearX, rearBottom, grey);
    tracer.line(frontX, frontTop, frontX, frontBottom, lightGreen);
    tracer.line(rearX, rearTop, rearX, rearBottom, lightBlue);
    if (mirror) {
        // The diagonal's clear aperture, seen along the axis.
        tracer.circle(rearX, axisY, storeSingle(rearAperture / 2.0), lightBlue);
    }

    // The rim rays. In front of the prism they aim at the image point of the
    // bare objective, 20 + focalLength; behind it they end at the true image
    // point on the field stop, having the height there that they would have
    // had stopDistance in front of that first point. Inside the glass they
    // join the two faces.
    const double imageHeight =
        fieldEdge ? static_cast<double>(storeSingle(fieldStop / 2.0)) : axialImageHeightPx;
    const double imageY = axis - imageHeight;
    const float imagePointY = storeSingle(imageY);
    if (mirror) {
        // No glass: the rays run straight to the image point, which for a
        // mirror is taken on the axis or on the upper edge of the stop.
        const float endY = fieldEdge ? fieldStopTop : axisY;
        tracer.line(objectiveX, objectiveTop, fieldStopX, endY, cyan);
        tracer.line(objectiveX, objectiveBottom, fieldStopX, endY, cyan);
    } else {
        const double halfObjective = objectiveDiameter / 2.0;
        const double frontReach = focalLength - objectiveDistance;
        const float upperFrontY = storeSingle(
            imageY - checkedQuotient((halfObjective - imageHeight) * frontReach, focalLength));
        const float lowerFrontY = storeSingle(
            imageY + checkedQuotient((halfObjective + imageHeight) * frontReach, focalLength));
        const float upperRearY = storeSingle(
            imageY + checkedQuotient((imageHeight - halfObjective) * stopDistance, focalLength));
        const float lowerRearY = storeSingle(
            imageY + checkedQuotient((halfObjective + imageHeight) * stopDistance, focalLength));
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
    const double chiefSlope = checkedQuotient(fieldStop, 2.0 * focalLength);
    const float chiefFrontY = storeSingle(axis - chiefSlope * objectiveDistance);
    const float chiefRearY = storeSingle((axis - fieldStop / 2.0) + chiefSlope * stopDistance);
    tracer.line(objectiveX, axisY, frontX, chiefFrontY, lightRed);
    tracer.line(frontX, chiefFrontY, rearX, chiefRearY, lightRed);
    tracer.line(rearX, chiefRearY, fieldStopX, fieldStopTop, lightRed);
}

std::vector<DiagramPrimitive> diagramPrimitives(const DiagramInput& input) {
    std::vector<DiagramPrimitive> primitives;
    traceDiagram(input, [&primitives](const DiagramPrimitive& primitive) {
        primitives.push_back(primitive);
    });
    return primitives;
}

void drawPrimitive(Screen& screen, const DiagramPrimitive& primitive) {
    if (const auto* line = std::get_if<DiagramLine>(&primitive)) {
        screen.drawLine(line->x1, line->y1, line->x2, line->y2, line->colour);
    } else {
        const auto& circle = std::get<DiagramCircle>(primitive);
        screen.drawCircle(circle.x, circle.y, circle.radius, circle.colour);
    }
}

void drawDisplayList(Screen& screen, const std::vector<DiagramPrimitive>& primitives) {
    for (const DiagramPrimitive& primitive : primitives) {
        drawPrimitive(screen, primitive);
    }
}

void drawDiagram(Screen& screen, const DiagramInput& input) {
    // Each primitive goes to the Screen as soon as it is made, so a failure
    // further on leaves everything before it on the picture.
    traceDiagram(
        input, [&screen](const DiagramPrimitive& primitive) { drawPrimitive(screen, primitive); });
}

}  // namespace lumepath
