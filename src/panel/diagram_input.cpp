// The one place that knows both the design record and the diagram's input.
#include "panel/diagram_input.h"

namespace lumepath {

// Nothing is recomputed here, so derived must already hold the results of computeOpticalQuantities
// and then computeEndOnView for this same design; otherwise old circles are paired with new
// dimensions.
DiagramInput diagramInput(const Design& design, std::int16_t raysShown,
                          const DerivedQuantities& derived) {
    // A negative raysShown picks FieldEdge, zero or above Axial, the same split computeEndOnView
    // uses for the circle offsets, so both need the same raysShown.
    return {
        .kind = isMirrorDesign(design) ? DiagramKind::Mirror : DiagramKind::Prism,
        .rays = raysShown < 0 ? DiagramRays::FieldEdge : DiagramRays::Axial,
        .objectiveDiameter = design.objectiveDiameter,
        .objectiveFocalLength = design.objectiveFocalLength,
        .frontAperture = design.frontAperture,
        .rearAperture = design.rearAperture,
        .prismThickness = design.prismThickness,
        .fieldStopDiameter = design.fieldStopDiameter,
        .stopDistance = design.stopDistance,
        .focusPathLength = derived.focusPathLength,
        .objectiveDistance = derived.objectiveDistance,
        .coneCircleRadius = derived.coneCircleRadius,
        .frontCircleRadius = derived.frontCircleRadius,
        .frontCircleOffset = derived.frontCircleOffset,
        .rearCircleRadius = derived.rearCircleRadius,
        .rearCircleOffset = derived.rearCircleOffset,
    };
}

}  // namespace lumepath
