// The save flow started by the S key.
#pragma once

#include "app/design.h"
#include "display/screen.h"

namespace lumepath {

// Asks overwrite, new name or cancel, writes the design and shows the name
// written on the top row. Always returns KeepPolling: the main screen is not
// redrawn after a save.
KeyOutcome saveDesign(Screen& screen, const Design& design, ViewState& view);

}  // namespace lumepath
