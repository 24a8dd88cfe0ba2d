// The petabyte file, as large as the file system under it allows.
#include "support/sparse_file.h"

#include <unistd.h>

#include "support/working_directory.h"

namespace lumepath::testing {

std::uint64_t writeSparseFile(const std::string& path, const std::string& bytes) {
    writeFileBytes(path, bytes);
    for (std::uint64_t size = std::uint64_t{1} << 50U; size > bytes.size(); size /= 2) {
        // ext4's largest file is one block short of a power of two.
        for (const std::uint64_t tried : {size, size - 4096}) {
            if (::truncate(path.c_str(), static_cast<off_t>(tried)) == 0) {
                return tried;
            }
        }
    }
    return bytes.size();
}

}  // namespace lumepath::testing
