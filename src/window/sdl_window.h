// The desktop window that shows the Screen and turns key presses into the key
// texts the program reads. It is the only part of the program that talks to
// SDL, and this header keeps SDL out of everything that includes it.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "display/screen.h"
#include "window/window_placement.h"

namespace lumepath {

// show() cannot open the window (no display, no video driver); what() says
// which step failed and why.
class WindowUnavailable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class SdlWindow final : public ScreenHost {
  public:
    SdlWindow();  // opens nothing; the window appears with show()
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void show(const Screen& screen) override;
    void collectKeys(Screen& screen) override;
    void awaitInput(Screen& screen) override;
    bool endRequested() const override;
    void bell() override;
    void hide() override;

    // The number of the signal (SIGHUP, SIGINT, SIGQUIT or SIGTERM) that
    // asked the program to end while the window was shown, or 0; it stays
    // known after hide(), for the exit status.
    int endingSignal() const;

    // SDL's ids of the window and of the audio device, 0 while there is none.
    // Tests address events to the window and read the picture back through them.
    std::uint32_t windowId() const;
    std::uint32_t audioDeviceId() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lumepath
