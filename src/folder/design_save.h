// A save: the design's file text put into a file of the folder.
#pragma once

#include <string>

#include "core/design.h"
#include "folder/folder.h"

namespace lumepath {

// Replaces (or creates) the file of that name with designFileText(design),
// the way the folder replaces a file. A design with a value that has no text
// form fails before any file is touched.
[[nodiscard]] WriteOutcome writeDesignFile(Folder& folder, const std::string& name,
                                           const Design& design);

}  // namespace lumepath
