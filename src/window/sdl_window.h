// The desktop window that shows the Screen and turns key presses into the key
// texts its host loop (window_host.h) feeds to the program. It is the only part of the program that
// talks to SDL, and this header keeps SDL out of everything that includes it.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "display/screen.h"
#include "window/window_placement.h"

namespace lumepath {

// show() cannot open the window (no display, no video driver); what() says
// which step failed and why.
class WindowUnavailable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class SdlWindow final {
  public:
    SdlWindow();  // opens nothing; the window appears with show()
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens the window (or presents again when it is open already).
    void show(Screen& screen);
    // Without waiting: handles the events that have arrived, keeping their
    // key texts for takeKey.
    void collectKeys();
    // Takes the screen's changes: rings their bells, converts the rows that
    // changed and presents the picture if any did, or if the window needs it
    // shown again (a resize, an expose).
    void present(Screen& screen);
    // Sleeps until something arrives (a key, a window event, a request to
    // end) and collects it. Spurious wake-ups are allowed.
    void awaitInput();
    // The oldest key text collected, or an empty text when none is waiting.
    std::string takeKey();
    bool keyWaiting() const;
    // True once the user has asked the program to end (window closed, an ending signal).
    bool endRequested() const;
    void hide();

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
