// The item reader: the sixteen items of a design taken from a file or from
// bytes in memory.
#pragma once

#include <string>
#include <string_view>

#include "core/design.h"

namespace lumepath {

// Reads the sixteen items of a design from bytes into design. On failure
// (too few items, an item longer than 32767 characters, a type number outside
// the 16-bit range, a number too large for a float) it raises ProgramFailure
// and leaves design as it was.
void readDesignText(std::string_view bytes, Design& design);

// Reads the design file of that name into design, with the rules of
// readDesignText. A name that does not refer to a readable regular file
// fails at once; the file is closed before the call returns or fails.
void readDesignFile(const std::string& name, Design& design);

}  // namespace lumepath
