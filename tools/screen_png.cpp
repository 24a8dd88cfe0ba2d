// PNG output for the replay tool and the tests, through libpng.
#include "tools/screen_png.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace lumepath {

bool writePicturePng(const Screen& screen, const std::string& path, int scale) {
    if (scale < 1) {
        scale = 1;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    const int width = screenWidthPx * scale;
    const int height = screenHeightPx * scale;
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const PaletteLevels levels = screen.paletteEntry(screen.pixel(x / scale, y / scale));
            png_byte* out = &row[static_cast<std::size_t>(x) * 3];
            out[0] = levelTo8Bit(levels.red);
            out[1] = levelTo8Bit(levels.green);
            out[2] = levelTo8Bit(levels.blue);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace lumepath
