// Everything written as text on the main screen.
#pragma once

#include <cstdint>
#include <string>

#include "core/design.h"
#include "display/screen.h"
#include "optics/optics.h"

namespace lumepath {

// Writes the file line, the help block, the prism line, the values and the
// derived quantities, computing both stages of derived on the way. A failed
// computation raises ProgramFailure and leaves the panel half drawn.
void drawTextPanel(Screen& screen, const Design& design, const std::string& currentFileName,
                   std::int16_t raysShown, DerivedQuantities& derived);

}  // namespace lumepath
