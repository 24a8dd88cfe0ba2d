// A design file that claims to be enormous: its visible bytes are a design,
// the rest a hole that costs no disk, as `truncate -s 1P` makes one.
#pragma once

#include <cstdint>
#include <string>

namespace lumepath::testing {

// Writes bytes to path and stretches the file to a petabyte, or to the
// largest power of two below that the file system takes (16 TiB less a
// block on ext4); returns the size reached.
std::uint64_t writeSparseFile(const std::string& path, const std::string& bytes);

}  // namespace lumepath::testing
