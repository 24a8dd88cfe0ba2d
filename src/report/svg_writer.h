// Writes a page as a standalone SVG document.
#pragma once

#include <string>

#include "report/page.h"

namespace lumepath::report {

// Raises ReportFailure naming the reason when the file cannot be written.
void writeSvgFile(const Page& page, const std::string& path);

}  // namespace lumepath::report
