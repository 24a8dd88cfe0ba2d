// Writes the Screen's picture, through its palette, as an RGB PNG file.
#pragma once

#include <string>

#include "display/screen.h"

namespace lumepath {

// Returns false when the file cannot be written. scale repeats each pixel.
bool writePicturePng(const Screen& screen, const std::string& path, int scale = 1);

}  // namespace lumepath
