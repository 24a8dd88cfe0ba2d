// The one tree of files the page's program works in, shared by its system
// calls and by the page's own calls on the folder.
#pragma once

#include "browser/memory_files.h"

namespace lumepath {

MemoryFiles& pageFiles();

}  // namespace lumepath
