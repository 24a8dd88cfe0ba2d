// PNG output for the replay tool and the tests, and palette PNG input for
// comparing pictures, through libpng.
#include "tools/screen_png.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "display/argb_frame.h"

namespace lumepath {

namespace {

// Converts the screen's indexed pixels into RGB or palette PNG files, and reads palette PNGs back
// into the in-memory form that the palette writer also uses. Both writers hand a row callback to
// one shared routine that runs libpng from set-up to teardown, and both take their colours from
// argbPalette, cut down here to byte triples. libpng reports errors by longjmp, so the writing
// routine and the reader each set a jump target before their first file operation and free the
// libpng structs on every way out.
std::array<std::uint8_t, 3> redGreenBlue(std::uint32_t argb) {
    return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
            static_cast<std::uint8_t>(argb)};
}

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The deleter closes the file on every return path of the caller; when fopen fails the pointer is
// empty and fclose is not called.
File openFile(const std::string& path, const char* mode) {
    return {std::fopen(path.c_str(), mode), &std::fclose};
}

// The libpng set-up and teardown both writers share. rowAt(y) gives the bytes
// of pixel row y in the layout colourType asks for.
bool writePng(const std::string& path, int colourType, const std::vector<png_color>& palette,
              const std::function<const png_byte*(int y)>& rowAt) {
    const File file = openFile(path, "wb");
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // One test covers both failures, since info stays null when png is null. The destroy call
    // accepts a null png.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // An error in any libpng call below lands here with a nonzero value. png and info are not
    // reassigned after this point, so they still hold what must be freed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, screenWidthPx, screenHeightPx, 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // An empty palette means an RGB picture, which needs no PLTE chunk. The palette has to be set
    // before png_write_info, which writes it out.
    if (!palette.empty()) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    png_write_info(png, info);
    for (int y = 0; y < screenHeightPx; ++y) {
        // The row only has to stay valid until this call returns, so rowAt may hand back the same
        // buffer each time.
        png_write_row(png, rowAt(y));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writePicturePng(const Screen& screen, const std::string& path) {
    // Through the very palette the window presents with, so a picture file
    // and a screenshot of the window agree.
    const PalettePixels colours = argbPalette(screen.palette());
    // One buffer, three bytes a pixel, refilled for each row.
    std::vector<png_byte> row(static_cast<std::size_t>(screenWidthPx) * 3);
    return writePng(path, PNG_COLOR_TYPE_RGB, {}, [&](int y) -> const png_byte* {
        for (int x = 0; x < screenWidthPx; ++x) {
            // The mask keeps the lookup within 16 entries: a pixel value of 0x1F would take colour
            // 15.
            const auto rgb = redGreenBlue(
                colours[screen.pixels()[static_cast<std::size_t>(y * screenWidthPx + x)] & 0x0Fu]);
            std::copy(rgb.begin(), rgb.end(), &row[static_cast<std::size_t>(x) * 3]);
        }
        return row.data();
    });
}

// Pixels and colours are copied, so the result does not follow later drawing on the screen.
IndexedPicture indexedPicture(const Screen& screen) {
    IndexedPicture picture;
    picture.widthPx = screenWidthPx;
    picture.heightPx = screenHeightPx;
    picture.indices.assign(screen.pixels().begin(), screen.pixels().end());
    for (const std::uint32_t argb : argbPalette(screen.palette())) {
        picture.palette.push_back(redGreenBlue(argb));
    }
    return picture;
}

bool writeIndexedPng(const Screen& screen, const std::string& path) {
    const IndexedPicture picture = indexedPicture(screen);
    std::vector<png_color> colours;
    for (const auto& rgb : picture.palette) {
        colours.push_back({rgb[0], rgb[1], rgb[2]});
    }
    // The callback returns pointers straight into picture, which therefore has to outlive the
    // writePng call.
    return writePng(path, PNG_COLOR_TYPE_PALETTE, colours, [&](int y) {
        return &picture.indices[static_cast<std::size_t>(y * picture.widthPx)];
    });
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
    // Other colour types are refused because their pixels are not indices into a palette.
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    // A 4-bit file holds two pixels in a byte, while indices has room for one pixel per byte. The
    // request must come before png_read_update_info, which puts it into effect.
    if (png_get_bit_depth(png, info) < 8) {
        png_set_packing(png);  // one byte per index, whatever the file packs
    }
    png_read_update_info(png, info);
    picture.widthPx = static_cast<int>(png_get_image_width(png, info));
    picture.heightPx = static_cast<int>(png_get_image_height(png, info));
    picture.indices.resize(static_cast<std::size_t>(picture.widthPx) *
                           static_cast<std::size_t>(picture.heightPx));
    // Rows lie end to end with no padding: at a width of 100, row 2 starts at index 200.
    for (int y = 0; y < picture.heightPx; ++y) {
        png_read_row(png, &picture.indices[static_cast<std::size_t>(y * picture.widthPx)], nullptr);
    }
    png_colorp colours = nullptr;
    int colourCount = 0;
    // libpng keeps ownership of the colour array, so the entries are copied out before the structs
    // are destroyed.
    png_get_PLTE(png, info, &colours, &colourCount);
    for (int i = 0; i < colourCount; ++i) {
        picture.palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
    }
    // Reads on to the end of the PNG, so a file cut off after its pixels still jumps to the error
    // path and gives an empty result.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return picture;
}

}  // namespace lumepath
