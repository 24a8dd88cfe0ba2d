// The renderer the window draws with: the one the user named, GL where a
// graphics device runs it, SDL's software renderer everywhere else.
#pragma once

#include <SDL_render.h>

#include "window/window_placement.h"

namespace lumepath {

// Nothing when no renderer at all can draw into the window; SDL_GetError
// says why then.
SDL_Renderer* createRenderer(SDL_Window* window);

RowOrigin rowOriginOf(SDL_Renderer* renderer);

// True for SDL's software renderer, which scales the picture on the processor.
bool scalesOnProcessor(SDL_Renderer* renderer);

}  // namespace lumepath
