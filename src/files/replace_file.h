// Durable replacement of a file's whole contents, for any caller that must
// never leave a half-written file behind.
#pragma once

#include <string>
#include <string_view>

namespace lumepath {

enum class WriteOutcome { Written, Failed };

// Replaces (or creates) the file at path with bytes. A regular file is
// replaced as a whole through a temporary file in the same directory, so a
// failed write leaves the old file as it was and no other file behind; it
// keeps its mode and, where the system allows, its owner, and a file its
// owner made read-only is refused. A symbolic link keeps pointing at the
// replaced file; a device or a FIFO is written in place. A failure is
// reported, not raised: the caller decides what it means.
[[nodiscard]] WriteOutcome replaceFile(const std::string& path, std::string_view bytes);

}  // namespace lumepath
