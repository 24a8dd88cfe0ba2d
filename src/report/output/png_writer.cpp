// PNG encoding with libpng rather than cairo's own writer, which lets zlib
// search at its default level and spends most of a page's time there. A page
// is mostly flat colour that repeats row after row, so a fast low-level search
// over unfiltered rows finds nearly all of it: the file is about the size of
// cairo's, in a fifth of the time (scripts/report_png_figures.sh).
#include "report/output/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "report/model/report_failure.h"
#include "report/output/page_raster.h"

namespace lumepath::report {

namespace {

constexpr int compressionLevel = 2;  // of zlib's 0 (none) to 9 (best)
constexpr png_size_t compressedPieceBytes = 64 * 1024;

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<std::string*>(png_get_io_ptr(png));
    try {
        bytes->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");
    }
}

void flushNothing(png_structp) {}

// cairo's RGB24 pixel is a native 32-bit word 0x00RRGGBB.
void toRedGreenBlue(const unsigned char* surfaceRow, int widthPx, png_bytep row) {
    for (int x = 0; x < widthPx; ++x) {
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, surfaceRow + 4 * x, sizeof pixel);
        row[3 * x] = static_cast<png_byte>(pixel >> 16);
        row[3 * x + 1] = static_cast<png_byte>(pixel >> 8);
        row[3 * x + 2] = static_cast<png_byte>(pixel);
    }
}

// Kept apart from the function that owns the C++ objects, so that libpng's
// longjmp on an error crosses no destructor.
bool encode(png_structp png, png_infop info, cairo_surface_t* surface, std::string& bytes,
            std::vector<png_byte>& row) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    const int widthPx = cairo_image_surface_get_width(surface);
    const int heightPx = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    png_set_write_fn(png, &bytes, &appendBytes, &flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(widthPx), static_cast<png_uint_32>(heightPx),
                 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // One fixed filter: libpng's default tries all five on every row.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, compressionLevel);
    // zlib hands its output on in pieces of this size: fewer, larger ones
    // cost fewer calls and appends.
    png_set_compression_buffer_size(png, compressedPieceBytes);
    png_write_info(png, info);
    for (int y = 0; y < heightPx; ++y) {
        toRedGreenBlue(pixels + static_cast<std::ptrdiff_t>(y) * stride, widthPx, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::string pngFromSurface(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    std::string bytes;
    std::vector<png_byte> row(3 * static_cast<std::size_t>(cairo_image_surface_get_width(surface)));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool encoded = info && encode(png, info, surface, bytes, row);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!encoded) {
        throw ReportFailure("cannot encode the PNG");
    }
    return bytes;
}

std::string pngDocument(const Page& page) {
    return pngFromSurface(rasterisedPage(page).get());
}

}  // namespace lumepath::report
