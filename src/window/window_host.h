// The desktop program's host: the window's loop that drives the Program one
// key at a time.
#pragma once

#include "app/program.h"
#include "display/screen.h"
#include "window/sdl_window.h"

namespace lumepath {

// Runs the program in the shown window until it ends or the window asks it
// to; returns the program's status, 0 when the window ended it.
int runInWindow(SdlWindow& window, Screen& screen, Program& program);

// The whole desktop program: the window shown, the program run in it and the
// window closed; the exit status, which after an ending signal is the one a
// shell reports for a process killed by that signal, so that no script or
// supervisor takes the ending for a success. A window that cannot be opened
// is told on standard error.
int runWindowProgram();

}  // namespace lumepath
