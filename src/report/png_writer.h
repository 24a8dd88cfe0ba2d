// Draws a page with cairo and writes it as a PNG file.
#pragma once

#include <string>

#include "report/page.h"

namespace lumepath::report {

// Raises ReportFailure naming the reason when the file cannot be written.
void writePngFile(const Page& page, const std::string& path);

}  // namespace lumepath::report
