// The report's command line.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "report/model/design_report.h"

namespace lumepath::report {

enum class OutputFormat { Text, Json };

// A page for each design, or one page that compares them all.
enum class PageLayout { PerDesign, Compared };

struct ReportOptions {
    std::vector<std::string> designs;
    ReportRequest request;
    OutputFormat format = OutputFormat::Text;
    std::optional<std::string> svgPath;  // none: no SVG
    std::optional<std::string> pngPath;  // none: no PNG
    PageLayout pages = PageLayout::PerDesign;
};

inline constexpr char programName[] = "lumepath-report";

// Fills options from the arguments. Returns the exit status when the
// program ends here: 0 after --help or --version, 2 after one line on err
// that names the bad argument and why.
std::optional<int> parseCommandLine(int argc, const char* const* argv, ReportOptions& options,
                                    std::ostream& out, std::ostream& err);

}  // namespace lumepath::report
