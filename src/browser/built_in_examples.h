// The example designs a page starts with when its folder is new.
#pragma once

#include "folder/folder.h"

namespace lumepath {

// Writes each example into folder; false if one could not be written.
bool writeBuiltInExamples(Folder& folder);

}  // namespace lumepath
