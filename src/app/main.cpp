// LUMEPATH: the program takes no arguments and no settings; it works in the
// current directory, in a window.
#include "app/program.h"
#include "display/sdl_window.h"

int main() {
    lumepath::SdlWindow window;
    lumepath::Screen screen(&window);
    return lumepath::runProgram(screen);
}
