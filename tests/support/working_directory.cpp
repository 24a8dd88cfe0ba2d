// Temporary working directories and whole-file reads and writes for tests.
#include "support/working_directory.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace lumepath::testing {

namespace fs = std::filesystem;

TemporaryWorkingDirectory::TemporaryWorkingDirectory() : previous_{fs::current_path()} {
    std::string pattern = (fs::temp_directory_path() / "lumepath-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error{"mkdtemp failed"};
    }
    path_ = pattern;
    fs::current_path(path_);
}

TemporaryWorkingDirectory::~TemporaryWorkingDirectory() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
}

void writeFileBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out{path, std::ios::binary};
    out << bytes;
    if (!out) {
        throw std::runtime_error{"cannot write " + path.string()};
    }
}

std::string readFileBytes(const fs::path& path) {
    std::ifstream in{path, std::ios::binary};
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace lumepath::testing
