// The X error handler behind ignoreWakeupsToWindow. Kept apart because
// Xlib's headers define macros (KeyPress, Window, ...) that clash with our
// names.
#include "window/x11_wakeup_errors.h"

#include <SDL_syswm.h>
#include <X11/Xproto.h>

namespace lumepath {
namespace {

// Xlib has one error handler for the whole process, so what it consults is
// global; it runs on the thread that reads the connection, the main one.
XErrorHandler previousHandler = nullptr;
::Window wakeupWindow = 0;
bool installed = false;

int ignoreWakeupToGoneWindow(Display* display, XErrorEvent* error) {
    if (wakeupWindow != 0 && error->error_code == BadWindow && error->request_code == X_SendEvent &&
        error->resourceid == wakeupWindow) {
        return 0;
    }
    return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

}  // namespace

void installX11ErrorHandler() {
    if (!installed) {
        previousHandler = XSetErrorHandler(ignoreWakeupToGoneWindow);
        installed = true;
    }
}

void ignoreWakeupsToWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        wakeupWindow = info.info.x11.window;
    }
}

void restoreX11ErrorHandler() {
    if (!installed) {
        return;
    }
    XSetErrorHandler(previousHandler);
    previousHandler = nullptr;
    wakeupWindow = 0;
    installed = false;
}

}  // namespace lumepath
