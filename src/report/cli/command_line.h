// The report's command line.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "report/model/design_report.h"

namespace lumepath::report {

enum class OutputFormat { Text, Json };

struct ReportOptions {
    std::vector<std::string> designs;
    ReportRequest request;
    OutputFormat format = OutputFormat::Text;
    std::string svgPath;  // empty: no SVG
    std::string pngPath;  // empty: no PNG
};

inline constexpr char programName[] = "lumepath-report";

// Fills options from the arguments. Returns the exit status when the
// program ends here: 0 after --help or --version, 2 after one line on err
// that names the bad argument and why.
std::optional<int> parseCommandLine(int argc, const char* const* argv, ReportOptions& options,
                                    std::ostream& out, std::ostream& err);

}  // namespace lumepath::report
