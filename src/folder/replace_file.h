// Durable replacement of a file's whole contents, for any caller that must
// never leave a half-written file behind.
#pragma once

#include <string>
#include <string_view>

namespace lumepath {

// NotRegularFile: the name leads to a folder, a device, a FIFO or a socket,
// which no save writes to.
enum class WriteOutcome { Written, Failed, NotRegularFile };

// Replaces (or creates) the file at path with bytes. A regular file is
// replaced as a whole through a file in the same directory that has no name
// until just before it takes the old one's place, so a failed or killed write
// leaves the old file as it was and no visible file behind (a kill in that
// last instant leaves a hidden temporary name, see leftover_saves.h); where
// the file system has no unnamed files, a hidden temporary file serves
// instead. The replacement keeps the old mode, the extended attributes and
// ACLs and, where the system allows, the owner; a file its owner made
// read-only is refused. A file with several links, one whose attributes
// cannot all be given to a new file, and a writable file in a directory that
// allows no new file or no replacing (a sticky one) are overwritten in place:
// the room for the new bytes is secured first (the file-size limit, then the
// blocks), a write that fails all the same puts the old bytes back, and only
// a crash can leave such a file half-written. A symbolic link keeps pointing
// at the replaced file. Anything but a regular file is refused unopened. A
// failure is reported, not raised: the caller decides what it means; errno
// then tells why, where the system said.
[[nodiscard]] WriteOutcome replaceFile(const std::string& path, std::string_view bytes);

}  // namespace lumepath
