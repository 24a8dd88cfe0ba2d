// The question the L key asks before another design is loaded.
#pragma once

#include "app/key_outcome.h"
#include "core/key_wait.h"
#include "core/task.h"
#include "display/screen.h"

namespace lumepath {

// "Definitely open file (Y/N) " on row 28: SelectFile for y or Y, else
// KeepPolling with the question blanked.
Task<KeyOutcome> confirmLoad(Screen& screen, KeyWait& keys);

}  // namespace lumepath
