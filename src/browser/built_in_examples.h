// The example designs a page starts with when its folder is new.
#pragma once

namespace lumepath {

// Writes each example into the current folder; false if one could not be written.
bool writeBuiltInExamples();

}  // namespace lumepath
