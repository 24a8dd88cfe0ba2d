// What the diagram reads, taken from the design, the view and the quantities
// worked out from them.
#pragma once

#include "app/design.h"
#include "display/diagram.h"
#include "panel/optics.h"

namespace lumepath {

DiagramInput diagramInput(const Design& design, const ViewState& view,
                          const DerivedQuantities& derived);

}  // namespace lumepath
