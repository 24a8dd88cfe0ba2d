// The browser page behind the Screen: hands the picture to the page's canvas
// and takes the key texts that the page made of its keydown events. While the
// program waits for a key it is suspended into the browser's event loop, so
// the page stays responsive and the program keeps its blocking key loops.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "display/screen.h"

namespace lumepath {

class BrowserHost final : public ScreenHost {
  public:
    void show(const Screen& screen) override;
    void collectKeys(Screen& screen) override;
    void awaitInput(Screen& screen) override;
    bool endRequested() const override { return false; }  // a closed tab simply stops
    void bell() override;
    void hide() override;

  private:
    void presentIfChanged(const Screen& screen);

    std::optional<std::uint64_t> presentedVersion_;
    // The canvas's pixels, kept between frames so that the page's view of
    // them needs no allocation; on the heap, as the frame is 1.2 MB.
    std::vector<std::uint32_t> rgbaPixels_ =
        std::vector<std::uint32_t>(static_cast<std::size_t>(screenWidthPx * screenHeightPx));
};

}  // namespace lumepath
