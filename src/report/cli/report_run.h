// One run of the report: every design in turn, then the text or JSON, the
// comparison and the pictures.
#pragma once

#include <iosfwd>

namespace lumepath::report {

// The whole program behind main. Returns the exit status: 0 when every
// design was reported, 2 for a bad argument or when the one design given
// cannot be read, 1 when some of several designs (or pictures) failed.
int runReport(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace lumepath::report
