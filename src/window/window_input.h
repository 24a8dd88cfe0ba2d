// What the window's events ask of the program: SDL's keyboard events
// translated into key texts kept in order for the host loop, the wish to end
// (the window closed, SDL's quit, an ending signal's wake-up), and F11's
// switch to and from full screen, which is the window's own and no key.
#pragma once

#include <SDL_events.h>

#include <deque>
#include <string>

#include "window/key_translation.h"

namespace lumepath {

class WindowInput final {
  public:
    void handleEvent(const SDL_Event& event);

    // The oldest key text collected, or an empty text when none is waiting.
    std::string takeKey();
    bool keyWaiting() const { return !keys_.empty(); }
    bool endRequested() const { return endRequested_; }
    // True once for each F11 pressed (not held) since the last call.
    bool takeFullScreenSwitch();
    // Forgets everything collected, for a window shown anew.
    void reset();

  private:
    void handleKeyDown(const SDL_KeyboardEvent& key);

    std::deque<std::string> keys_;
    FollowingText followingText_ = FollowingText::Accept;
    bool endRequested_ = false;
    int fullScreenSwitches_ = 0;
};

}  // namespace lumepath
