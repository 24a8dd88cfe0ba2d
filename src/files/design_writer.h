// The writer: the eight-line text of a design.
#pragma once

#include <string>

#include "core/design.h"

namespace lumepath {

// The exact bytes of the design file for design: eight lines, each ended by
// CR LF, the labels chosen by the prism-or-mirror rule. A value that has no
// text form (not a finite number) raises ProgramFailure.
std::string designFileText(const Design& design);

}  // namespace lumepath
