// The page as the bytes of a PNG file, encoded with libpng.
#pragma once

#include <cairo.h>

#include <string>

#include "report/output/page.h"

namespace lumepath::report {

// The page drawn with cairo and encoded as an 8-bit RGB PNG. Raises
// ReportFailure when it cannot be drawn or encoded.
std::string pngDocument(const Page& page);

// An RGB24 image surface as an 8-bit RGB PNG.
std::string pngFromSurface(cairo_surface_t* surface);

}  // namespace lumepath::report
