// The page drawn with cairo into an image, for the PNG.
#pragma once

#include <cairo.h>

#include <memory>

#include "report/output/page.h"

namespace lumepath::report {

using CairoSurface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// An RGB24 image surface the page's size, the page drawn into it. Raises
// ReportFailure when cairo cannot draw it.
CairoSurface rasterisedPage(const Page& page);

}  // namespace lumepath::report
