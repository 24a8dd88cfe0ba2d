// The writer: the eight-line text of a design.
#pragma once

#include <string>

#include "core/design.h"

namespace lumepath {

// The exact bytes of the design file for design: eight lines, each ended by
// CR LF, the labels chosen by the prism-or-mirror rule, the prism name in
// quotes when it would not read back as itself without them. A value that
// is not finite, or a name the format cannot hold (one with a NUL or a byte
// 26, one that needs quotes and holds one, one too long), raises
// ProgramFailure, whose message says why.
std::string designFileText(const Design& design);

}  // namespace lumepath
