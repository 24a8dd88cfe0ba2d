// The size the X server has actually given a window, which can differ from
// the size SDL believes it has (a full-screen request without a window
// manager changes nothing on the screen but everything in SDL).
#pragma once

#include <SDL_video.h>

#include <optional>

namespace lumepath {

struct X11WindowSize {
    int widthPx = 0;
    int heightPx = 0;
};

// Nothing when the window is not an X11 window or the server does not answer.
std::optional<X11WindowSize> x11WindowSize(SDL_Window* window);

}  // namespace lumepath
