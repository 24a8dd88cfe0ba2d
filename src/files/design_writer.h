// The writer: the eight-line text of a design and the save that puts it into
// a file.
#pragma once

#include <string>

#include "core/design.h"
#include "folder/replace_file.h"

namespace lumepath {

// The exact bytes of the design file for design: eight lines, each ended by
// CR LF, the labels chosen by the prism-or-mirror rule.
std::string designFileText(const Design& design);

// Replaces (or creates) the file of that name with designFileText(design),
// the way replaceFile does. A design with a value that has no text form
// fails before any file is touched.
[[nodiscard]] WriteOutcome writeDesignFile(const std::string& name, const Design& design);

}  // namespace lumepath
