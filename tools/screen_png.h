// Writes the Screen's picture, through its palette, as an RGB PNG file, and
// keeps pictures as palette PNGs that can be read back index by index.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "display/screen.h"

namespace lumepath {

// Returns false when the file cannot be written.
bool writePicturePng(const Screen& screen, const std::string& path);

// A picture as palette indices with the colours they stood for.
struct IndexedPicture {
    int widthPx = 0;
    int heightPx = 0;
    std::vector<std::uint8_t> indices;                 // row by row from the top left
    std::vector<std::array<std::uint8_t, 3>> palette;  // 8-bit red, green, blue
};

// The picture as an 8-bit palette PNG: each pixel's value is the Screen's
// palette index and the file's palette holds the Screen's 16 colours, so the
// file looks like the screen and still says which index every pixel had.
// Returns false when the file cannot be written.
bool writeIndexedPng(const Screen& screen, const std::string& path);

// The Screen's picture and palette in the same form, without a file.
IndexedPicture indexedPicture(const Screen& screen);

// Reads a palette PNG without expanding it to colours. Empty when the file
// cannot be read or is not a palette image.
std::optional<IndexedPicture> readIndexedPng(const std::string& path);

}  // namespace lumepath
