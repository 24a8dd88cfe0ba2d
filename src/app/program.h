// Start-up, the main cycle and the failure route.
#pragma once

#include <functional>

#include "app/design.h"
#include "display/screen.h"
#include "panel/optics.h"

namespace lumepath {

// Called after every completed full redraw; lets tests watch the program.
using RedrawObserver =
    std::function<void(const Design&, const ViewState&, const DerivedQuantities&)>;

// Runs LUMEPATH on screen, which must not be open yet, in the current
// directory, until the user quits. Returns the exit status, always 0.
int runProgram(Screen& screen, const RedrawObserver& afterRedraw = {});

// The full redraw: clear, text panel, diagram, selection marker.
void redrawMainScreen(Screen& screen, const Design& design, const ViewState& view,
                      DerivedQuantities& derived);

}  // namespace lumepath
