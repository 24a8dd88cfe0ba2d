// What the diagram reads, taken from the design, the view and the quantities
// worked out from them.
#pragma once

#include <cstdint>

#include "core/design.h"
#include "display/diagram.h"
#include "optics/optics.h"

namespace lumepath {

DiagramInput diagramInput(const Design& design, std::int16_t raysShown,
                          const DerivedQuantities& derived);

}  // namespace lumepath
