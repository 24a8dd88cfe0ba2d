// The light-path picture: the end-on view of the cone and the two apertures,
// and the unfolded side view from objective to field stop, as a list of lines
// and circles that any surface can draw.
#pragma once

#include <functional>
#include <variant>
#include <vector>

#include "display/screen.h"

namespace lumepath {

enum class DiagramKind { Prism, Mirror };
enum class DiagramRays { Axial, FieldEdge };

// What the picture reads: the design's lengths in millimetres and the
// quantities worked out from them.
struct DiagramInput {
    DiagramKind kind = DiagramKind::Prism;
    DiagramRays rays = DiagramRays::Axial;
    float objectiveDiameter = 0.0f;
    float objectiveFocalLength = 0.0f;
    float frontAperture = 0.0f;
    float rearAperture = 0.0f;
    float prismThickness = 0.0f;
    float fieldStopDiameter = 0.0f;
    float stopDistance = 0.0f;
    float focusPathLength = 0.0f;
    float objectiveDistance = 0.0f;
    // The end-on view, already in pixels.
    float coneCircleRadius = 0.0f;
    float frontCircleRadius = 0.0f;
    float frontCircleOffset = 0.0f;
    float rearCircleRadius = 0.0f;
    float rearCircleOffset = 0.0f;
};

// The picture as the calls it makes on a surface, with the coordinates still
// as floats: the Screen rounds them (halves to even) when it draws.
struct DiagramLine {
    float x1;
    float y1;
    float x2;
    float y2;
    int colour;
    bool operator==(const DiagramLine&) const = default;
};

struct DiagramCircle {
    float x;
    float y;
    float radius;
    int colour;
    bool operator==(const DiagramCircle&) const = default;
};

using DiagramPrimitive = std::variant<DiagramLine, DiagramCircle>;

// Works the picture out and hands each line and circle to draw in drawing
// order, each as soon as it is known. A formula that fails raises
// ProgramFailure before any later primitive is made, so whatever draw did
// with the earlier ones stands.
void traceDiagram(const DiagramInput& input,
                  const std::function<void(const DiagramPrimitive&)>& draw);

// The whole display list; raises ProgramFailure, with no list, where the
// tracing fails.
std::vector<DiagramPrimitive> diagramPrimitives(const DiagramInput& input);

// Draws one primitive, or a list, on the Screen with its own checks (a
// negative radius fails there).
void drawPrimitive(Screen& screen, const DiagramPrimitive& primitive);
void drawDisplayList(Screen& screen, const std::vector<DiagramPrimitive>& primitives);

// The picture straight onto the Screen: on a failure every primitive before
// it is already drawn.
void drawDiagram(Screen& screen, const DiagramInput& input);

}  // namespace lumepath
