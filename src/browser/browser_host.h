// The page side of the Screen: after the program has taken a key, the frame
// goes to the page as the RGBA pixels of its canvas when it changed, and the
// bell rings in the page.
#pragma once

#include <cstdint>
#include <vector>

#include "display/screen.h"

namespace lumepath {

class BrowserHost final {
  public:
    // Takes the screen's changes: rings their bells, and hands the page the
    // frame when a row of it changed.
    void presentIfChanged(Screen& screen);

  private:
    // The canvas's pixels, kept between frames so that the page's view of
    // them needs no allocation; on the heap, as the frame is 1.2 MB.
    std::vector<std::uint32_t> rgbaPixels_ =
        std::vector<std::uint32_t>(static_cast<std::size_t>(screenWidthPx * screenHeightPx));
};

}  // namespace lumepath
