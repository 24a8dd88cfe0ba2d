// Runs lumepath-report in the test process on an argument list and keeps
// its exit status and both output streams.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "report/report_run.h"

namespace lumepath::report::testing {

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

inline RunResult runReportWith(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "lumepath-report");
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    const int status = runReport(static_cast<int>(argv.size()), argv.data(), out, err);
    return {status, out.str(), err.str()};
}

}  // namespace lumepath::report::testing
