// The report's failure: unlike the main program, which never says what went
// wrong, the report names the file and the reason on one line.
#pragma once

#include <stdexcept>
#include <string>

namespace lumepath::report {

class ReportFailure final : public std::runtime_error {
  public:
    explicit ReportFailure(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace lumepath::report
