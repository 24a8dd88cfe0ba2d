// The size the X server has actually given a window, which can differ from
// the size SDL believes it has (a full-screen request without a window
// manager changes nothing on the screen but everything in SDL).
#pragma once

#include <SDL_render.h>

#include "window/window_placement.h"

namespace lumepath {

// The renderer's output as SDL believes it to be, and the part of it the
// window system really gives the window. Away from X11, or when the server
// does not answer, the two are the same.
OutputSizes measureOutputSizes(SDL_Window* window, SDL_Renderer* renderer);

}  // namespace lumepath
