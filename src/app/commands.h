// The single-key commands of the main screen: moving the selection, stepping
// through the catalogue, editing values within their limits, the ray toggle,
// and starting Save, Load and Quit.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/key_outcome.h"
#include "app/view_state.h"
#include "core/design.h"
#include "core/key_wait.h"
#include "core/task.h"
#include "display/screen.h"
#include "folder/folder.h"
#include "optics/optics.h"

namespace lumepath {

enum class EditKind { Addend, Factor };

// Acts on one key text. derived is the record of the last full redraw; the
// stop-distance limit of a prism reads its focusPathLength.
// Keys that ask a question take the answer's keys from keys.
// A save writes into folder.
Task<KeyOutcome> handleKey(Screen& screen, KeyWait& keys, Folder& folder, std::string_view key,
                           Design& design, ViewState& view, const DerivedQuantities& derived);

// The white outline around the value of the selected row.
void drawSelectionMarker(Screen& screen, const ViewState& view);

// Changes the value of selectedRow (2 to 5) by an addend or a factor and then
// enforces the edit limits, every value stored as a float.
void editSelectedValue(Design& design, std::int16_t selectedRow, float number, EditKind kind,
                       const DerivedQuantities& derived);

// "Definitely Quit (Y/N) " on row 28; true only for Y or y.
Task<bool> confirmQuit(Screen& screen, KeyWait& keys);

}  // namespace lumepath
