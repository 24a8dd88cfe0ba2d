// The light-path picture: the end-on view of the cone and the two apertures,
// and the unfolded side view from objective to field stop.
#pragma once

#include <functional>
#include <variant>
#include <vector>

#include "app/design.h"
#include "display/screen.h"
#include "panel/optics.h"

namespace lumepath {

void drawDiagram(Screen& screen, const Design& design, const ViewState& view,
                 const DerivedQuantities& derived);

// The picture as the calls it makes on the Screen, with the coordinates still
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
// with the earlier ones stands. drawDiagram passes the Screen's own calls.
void traceDiagram(const Design& design, const ViewState& view, const DerivedQuantities& derived,
                  const std::function<void(const DiagramPrimitive&)>& draw);

// The same primitives collected into a list, for looking at the exact end
// points. The Screen's own checks (a negative radius) do not apply here.
std::vector<DiagramPrimitive> diagramPrimitives(const Design& design, const ViewState& view,
                                                const DerivedQuantities& derived);

}  // namespace lumepath
