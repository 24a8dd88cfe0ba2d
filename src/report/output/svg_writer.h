// A page as a standalone SVG document.
#pragma once

#include <string>

#include "report/output/page.h"

namespace lumepath::report {

// The whole document, well-formed XML 1.0 whatever the page's texts hold.
std::string svgDocument(const Page& page);

}  // namespace lumepath::report
