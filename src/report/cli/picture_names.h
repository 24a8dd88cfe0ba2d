// Where each design's pictures go: checked before anything is read or
// written, so that a slip on the command line never replaces a design or
// one picture with another.
#pragma once

#include <string>
#include <vector>

#include "report/cli/command_line.h"

namespace lumepath::report {

// What stands for standard output in place of a picture's name.
inline constexpr char standardOutputName[] = "-";

struct PictureNames {
    // Per page: per design in the order given, or the one page that compares
    // them; empty where no picture is asked for.
    std::vector<std::string> svg;
    std::vector<std::string> png;
};

// The names of the pictures of every design: the name given for one design,
// OUT-STEM.svg for the design STEM.DAT among several, OUT-N-STEM.svg (N the
// design's place on the command line) when two of the designs share a stem.
// Raises ReportFailure, naming the option, for a name that does not end in
// .svg or .png as its option asks (in any case) and is not "-", for "-" given
// to both options or with several designs, and for a picture that would be
// one of the designs; also for a name with nothing before its suffix among
// several designs, and for --compare without a picture, with fewer than two
// designs or with more than the page has colours for.
PictureNames pictureNames(const ReportOptions& options);

}  // namespace lumepath::report
