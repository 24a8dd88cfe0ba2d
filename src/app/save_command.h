// The save flow started by the S key.
#pragma once

#include "app/key_outcome.h"
#include "app/view_state.h"
#include "core/design.h"
#include "core/key_wait.h"
#include "core/task.h"
#include "display/screen.h"
#include "folder/folder.h"

namespace lumepath {

// Asks overwrite, new name or cancel, writes the design into folder and shows the name
// written on the top row. Always returns KeepPolling: the main screen is not
// redrawn after a save.
Task<KeyOutcome> saveDesign(Screen& screen, KeyWait& keys, Folder& folder, const Design& design,
                            ViewState& view);

}  // namespace lumepath
