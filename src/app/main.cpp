// LUMEPATH: the program takes no arguments and no settings; it works in the
// current directory, in a window, whose loop (src/window/window_host.h) is the
// program's host.
#include "window/window_host.h"

int main() {
    return lumepath::runWindowProgram();
}
