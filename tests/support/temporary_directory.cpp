// Temporary directories for the file tests, and their listings.
#include "support/temporary_directory.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace lumepath::testing {

namespace fs = std::filesystem;

// Makes a uniquely named directory under the system's temporary path, mkdtemp replacing the X's of
// the pattern in place, and deletes the whole tree on destruction, ignoring errors; free functions
// give a directory's sorted names and this process's descriptor count.
TemporaryDirectory::TemporaryDirectory() {
    std::string pattern = (fs::temp_directory_path() / "lumepath-files-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
    ::chmod(path_.c_str(), 0755);
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

Names entriesOf(const std::string& directory) {
    Names names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

int openDescriptorCount() {
    // The iterator's own descriptor is counted too, so compare two counts.
    return static_cast<int>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

}  // namespace lumepath::testing
