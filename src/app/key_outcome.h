// What a key command hands back to the main cycle: redraw everything, wait for
// the next key, go to the file listing, or end the program.
#pragma once

namespace lumepath {

enum class KeyOutcome { RedrawAll, KeepPolling, SelectFile, EndProgram };

}  // namespace lumepath
