// The eight-line text form of a design: the number and integer texts, the
// writer that replaces a design file without ever losing the old one, and the
// reader that takes sixteen items from a file or from bytes in memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/design.h"

namespace lumepath {

// Sign position ("-" or a blank), at most seven significant digits in fixed
// or exponent form, and one trailing blank: " 34.6 ", " .5 ", " 1.234568E+07 ".
// A value that is not a finite number has no such text and raises ProgramFailure.
std::string formatNumber(float value);

// Sign position, the decimal digits, one trailing blank: " 3 ", "-12 ".
std::string formatInteger(std::int64_t value);

// The exact bytes of the design file for design: eight lines, each ended by
// CR LF, the labels chosen by the prism-or-mirror rule.
std::string designFileText(const Design& design);

// Replaces (or creates) the file of that name with designFileText(design).
// A regular file is replaced as a whole through a temporary file in the same
// directory, so a failed save leaves the old file as it was and no other file
// behind; a symbolic link keeps pointing at the replaced file; a device or a
// FIFO is written in place. A failure is reported, not raised, because the
// save flow then asks for another name instead of giving up the design.
enum class WriteOutcome { Written, Failed };
[[nodiscard]] WriteOutcome writeDesignFile(const std::string& name, const Design& design);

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
