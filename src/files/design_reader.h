// The item reader: the sixteen items of a design taken from a file or from
// bytes in memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/design.h"

namespace lumepath {

// The most bytes a design may have; anything longer is refused unread.
inline constexpr std::size_t largestDesignBytes = 1 << 20;

// Reads the sixteen items of a design from bytes into design; a UTF-8 byte
// order mark at the start is passed over. On failure (more than
// largestDesignBytes, too few items, an item longer than 32767 characters, a
// type number outside the 16-bit range, a number too large for a float) it
// raises ProgramFailure and leaves design as it was.
void readDesignText(std::string_view bytes, Design& design);

// Reads the design file of that name into design, with the rules of
// readDesignText. A name that does not refer to a readable regular file, and
// a file larger than largestDesignBytes, fail at once without being read;
// the file is closed before the call returns or fails.
void readDesignFile(const std::string& name, Design& design);

}  // namespace lumepath
