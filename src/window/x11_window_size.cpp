// Asks the X server for a window's geometry. Kept apart because Xlib's
// headers define macros (KeyPress, Window, ...) that clash with our names.
#include "window/x11_window_size.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <optional>

namespace lumepath {
namespace {

// Nothing when the window is not an X11 window or the server does not answer.
std::optional<WindowSizePx> x11WindowSize(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    ::Window root = 0;
    int xPx = 0;
    int yPx = 0;
    unsigned int widthPx = 0;
    unsigned int heightPx = 0;
    unsigned int borderPx = 0;
    unsigned int depth = 0;
    if (XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &xPx, &yPx, &widthPx,
                     &heightPx, &borderPx, &depth) == 0) {
        return std::nullopt;
    }
    return WindowSizePx{static_cast<int>(widthPx), static_cast<int>(heightPx)};
}

}  // namespace

OutputSizes measureOutputSizes(SDL_Window* window, SDL_Renderer* renderer) {
    OutputSizes sizes;
    SDL_GetRendererOutputSize(renderer, &sizes.believed.widthPx, &sizes.believed.heightPx);
    sizes.granted = sizes.believed;
    if (const auto granted = x11WindowSize(window)) {
        sizes.granted.widthPx = std::min(sizes.granted.widthPx, granted->widthPx);
        sizes.granted.heightPx = std::min(sizes.granted.heightPx, granted->heightPx);
    }
    return sizes;
}

}  // namespace lumepath
