// The page side of the Screen: once the page has no key waiting, the rows
// that changed since it last presented go to it as the RGBA pixels of its
// canvas, and the bells ring in the page.
#pragma once

#include <cstdint>
#include <vector>

#include "display/screen.h"

namespace lumepath {

class BrowserHost final {
  public:
    // Takes the screen's changes: rings their bells, and hands the page the
    // rows that changed, converted.
    void present(Screen& screen);
    // Draws the picture in the page's high-contrast colours (high_contrast.h)
    // or in the program's own, and hands the page all of it again.
    void setHighContrast(const Screen& screen, bool on);

  private:
    void hand(const Screen& screen, RowSpan rows);

    bool highContrast_ = false;
    // The canvas's pixels, kept between frames so that the page's view of
    // them needs no allocation and rows that did not change keep theirs; on
    // the heap, as the frame is 1.2 MB.
    std::vector<std::uint32_t> rgbaPixels_ =
        std::vector<std::uint32_t>(static_cast<std::size_t>(screenWidthPx * screenHeightPx));
};

}  // namespace lumepath
