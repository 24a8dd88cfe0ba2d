// The question the L key asks before another design is loaded.
#pragma once

#include "app/design.h"
#include "display/screen.h"

namespace lumepath {

// "Definitely open file (Y/N) " on row 28: SelectFile for y or Y, else
// KeepPolling with the question blanked.
KeyOutcome confirmLoad(Screen& screen);

}  // namespace lumepath
