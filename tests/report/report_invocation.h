// Runs lumepath-report in the test process on an argument list and keeps
// its exit status and both output streams.
#pragma once

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "report/cli/report_run.h"

namespace lumepath::report::testing {

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

// A run that must fail, for a table of them: its name in the test's name,
// its arguments, and the whole line it must write on err.
struct FailingRun {
    std::string name;
    std::vector<std::string> arguments;
    std::string message;
};

inline void PrintTo(const FailingRun& value, std::ostream* out) {
    *out << value.name;
}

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
