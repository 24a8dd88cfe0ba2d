// PNG output for the replay tool and the tests, and palette PNG input for
// comparing pictures, through libpng.
#include "tools/screen_png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

namespace lumepath {

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File openFile(const std::string& path, const char* mode) {
    return {std::fopen(path.c_str(), mode), &std::fclose};
}

}  // namespace

bool writePicturePng(const Screen& screen, const std::string& path, int scale) {
    if (scale < 1) {
        scale = 1;
    }
    const File file = openFile(path, "wb");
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

IndexedPicture indexedPicture(const Screen& screen) {
    IndexedPicture picture;
    picture.widthPx = screenWidthPx;
    picture.heightPx = screenHeightPx;
    picture.indices.assign(screen.pixels().begin(), screen.pixels().end());
    for (const PaletteLevels& levels : screen.palette()) {
        picture.palette.push_back(
            {levelTo8Bit(levels.red), levelTo8Bit(levels.green), levelTo8Bit(levels.blue)});
    }
    return picture;
}

bool writeIndexedPng(const Screen& screen, const std::string& path) {
    const File file = openFile(path, "wb");
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    const IndexedPicture picture = indexedPicture(screen);
    std::vector<png_color> colours;
    for (const auto& rgb : picture.palette) {
        colours.push_back({rgb[0], rgb[1], rgb[2]});
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.widthPx),
                 static_cast<png_uint_32>(picture.heightPx), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_write_info(png, info);
    for (int y = 0; y < picture.heightPx; ++y) {
        png_write_row(png, &picture.indices[static_cast<std::size_t>(y * picture.widthPx)]);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::optional<IndexedPicture> readIndexedPng(const std::string& path) {
    const File file = openFile(path, "rb");
    if (!file) {
        return std::nullopt;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return std::nullopt;
    }
    // Made before setjmp, so a longjmp back from libpng finds it constructed
    // and its destructor runs on the way out.
    IndexedPicture picture;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    if (png_get_bit_depth(png, info) < 8) {
        png_set_packing(png);  // one byte per index, whatever the file packs
    }
    png_read_update_info(png, info);
    picture.widthPx = static_cast<int>(png_get_image_width(png, info));
    picture.heightPx = static_cast<int>(png_get_image_height(png, info));
    picture.indices.resize(static_cast<std::size_t>(picture.widthPx) *
                           static_cast<std::size_t>(picture.heightPx));
    for (int y = 0; y < picture.heightPx; ++y) {
        png_read_row(png, &picture.indices[static_cast<std::size_t>(y * picture.widthPx)], nullptr);
    }
    png_colorp colours = nullptr;
    int colourCount = 0;
    png_get_PLTE(png, info, &colours, &colourCount);
    for (int i = 0; i < colourCount; ++i) {
        picture.palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return picture;
}

}  // namespace lumepath
