// A whole file written at once, in the page's folder in memory.
#pragma once

#include <string_view>

namespace lumepath {

// Creates or replaces the file; false if it could not be written whole.
bool writeWholeFile(const char* path, std::string_view bytes);

}  // namespace lumepath
