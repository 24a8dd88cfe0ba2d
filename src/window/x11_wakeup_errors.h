// An X error handler that lets a wake-up SDL sent to the window arrive after
// the window is gone, instead of ending the program at a quit the user asked
// for.
//
// While SDL waits for an event, each event it queues, the ones it makes
// itself from the X events it reads in that wait among them, also sends a
// wake-up message to the window through a second X connection of its own.
// The X server keeps no order between two connections: under load it can
// destroy the window (asked on the first connection) before it handles a
// wake-up sent earlier on the second. The error comes back on that second
// connection, which is read only when SDL_Quit closes it, and Xlib's default
// handler then exits the process with status 1. No order of our own calls
// avoids it, since the key that ends the program is read, and its wake-up
// sent, inside SDL's wait.
#pragma once

#include <SDL_video.h>

namespace lumepath {

// Installed before SDL starts its video: SDL's X11 driver puts in a handler
// of its own that hands other errors on to the one it found, and puts that one
// back just before it closes its connections, where the late error is read.
// Until the window is named, every error goes on to the handler from before.
void installX11ErrorHandler();

// A failed wake-up to this window is ignored from now on. The window's id
// stays ours after it is destroyed, so no other client's window can be meant
// by it. Nothing happens away from X11.
void ignoreWakeupsToWindow(SDL_Window* window);

// Puts the previous handler back, once SDL has closed its connections.
void restoreX11ErrorHandler();

}  // namespace lumepath
