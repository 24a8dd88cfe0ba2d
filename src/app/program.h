// Start-up, the main cycle and the failure route, driven by a host one key
// at a time.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/view_state.h"
#include "core/design.h"
#include "core/key_wait.h"
#include "core/task.h"
#include "display/screen.h"
#include "folder/folder.h"
#include "optics/optics.h"

namespace lumepath {

// Called after every completed full redraw; lets tests watch the program.
using RedrawObserver =
    std::function<void(const Design&, const ViewState&, const DerivedQuantities&)>;

// Whether the program ended with the key it has taken (or its start). What
// there is to present, and the bells, the host takes from the Screen.
struct StepOutcome {
    bool ended = false;  // the user quit (or pressed Ctrl+C at a question)
    int status = 0;      // the exit status, once ended
};

// LUMEPATH on a Screen that is not open yet, in the folder its host gives
// it (which outlives the Program). The host owns the keys: start() runs the program to its first
// wait for a key, and each feedKey() runs it on with that key until it waits again or ends. A host
// that stops feeding keys (its window closed, a signal) simply drops the Program; nothing of the
// flow is left running.
class Program {
  public:
    Program(Screen& screen, Folder& folder, RedrawObserver afterRedraw = {});
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    StepOutcome start();
    // An empty key text and keys after the end are ignored.
    StepOutcome feedKey(std::string_view keyText);
    bool ended() const { return ended_; }
    // For a host whose folder others change (the page's uploads): while the
    // file listing is on the screen, it is drawn again as at start, with the
    // prompt and the line typed so far, and true is returned; anywhere else
    // nothing happens.
    bool relistFiles();

    // The design and view as they stand between two keys.
    const Design& design() const { return design_; }
    const ViewState& view() const { return view_; }

  private:
    StepOutcome runUntilWait();

    Screen& screen_;
    Folder& folder_;
    RedrawObserver afterRedraw_;
    Design design_;
    ViewState view_;  // selection on the prism row, marker at (3, 14), axial rays
    DerivedQuantities derived_;
    KeyWait keys_;
    Task<int> flow_;
    bool listingShown_ = false;  // the listing and its prompt are on the screen
    // The keys typed at the listing's prompt since it last asked, for
    // relistFiles to type again.
    std::vector<std::string> lineKeys_;
    bool started_ = false;
    bool ended_ = false;
    int status_ = 0;
};

// The full redraw: clear, text panel, diagram, selection marker.
void redrawMainScreen(Screen& screen, const Design& design, const ViewState& view,
                      DerivedQuantities& derived);

}  // namespace lumepath
